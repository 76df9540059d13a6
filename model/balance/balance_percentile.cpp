// Ranking of the yearly peaks and the value at the target percentile.
#include "balance/balance_percentile.h"

#include <algorithm>
#include <cmath>

#include "shell/sishell.h"

namespace limnex::balpct {

void sortPeaks(std::vector<YearPeak>& peaks) {
    const std::size_t n = peaks.size();
    // After pass a, slot a holds the smallest value from there on: 3, 1, 2 becomes 1, 3, 2 and
    // then 1, 2, 3. Written as a + 1 < n, the test cannot wrap the unsigned count of an empty
    // list.
    for (std::size_t a = 0; a + 1 < n; ++a) {
        for (std::size_t b = a + 1; b < n; ++b) {
            if (peaks[a].value > peaks[b].value) {
                SISHELLLMX::EXCHANGEVALUE(peaks[a].value, peaks[b].value);
                SISHELLLMX::EXCHANGEDATE(peaks[a].day, peaks[b].day);
            }
        }
    }
}

double percentile(int k, int n) {
    // The 0.5 makes the sum a double before the division: rank 18 of 20 gives 17.5 / 20 x 100 =
    // 87.5.
    return ((k - 1) + 0.5) / n * 100.0;
}

int closestRank(int n, double t) {
    // Searching from the top gives a tie to the higher rank: of 20 ranks, 87.5 and 92.5 both lie
    // 2.5 from t = 90, and rank 19 is returned.
    for (int k = n; k >= 1; --k) {
        if (SISHELLLMX::LESSEQUAL(std::fabs(percentile(k, n) - t), 0.5 * 100.0 / n)) return k;
    }
    return 1;  // not reached for t in 0..100
}

double interpolate(const std::vector<YearPeak>& peaks, int k, double t) {
    const int n = static_cast<int>(peaks.size());
    const auto v = [&](int r) { return peaks[static_cast<std::size_t>(r - 1)].value; };
    // The highest rank has no rank above it: its own value stands.
    if (k >= n) return v(n);
    return v(k) +
           (v(k + 1) - v(k)) * (t - percentile(k, n)) / (percentile(k + 1, n) - percentile(k, n));
}

Range rangeOf(int n, double t) {
    if (SISHELLLMX::LESSEQUAL(t, percentile(1, n))) return Range::Below;
    if (SISHELLLMX::GREATEREQUAL(t, percentile(n, n))) return Range::Above;
    return Range::Inside;
}

int lowerRank(int n, double t) {
    int k = 1;
    for (int r = n; r >= 1; --r) {
        if (SISHELLLMX::LESSEQUAL(std::trunc(percentile(r, n)), t)) {
            k = r;
            break;
        }
    }
    // The cap leaves a rank k + 1 for interpolate; with n = 1 the outer max still gives 1.
    return std::max(1, std::min(k, n - 1));
}

}  // namespace limnex::balpct
