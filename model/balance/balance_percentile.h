#pragma once
// Ranking of the yearly peak concentrations and the value at a target percentile.
// Ranks are 1-based: rank k of n has the percentile (k - 0.5) / n x 100.

#include <string>
#include <vector>

namespace limnex {

// The peak of one year (ug/L) and its date (dd-Mon-yyyy).
struct YearPeak {
    double value = 0.0;
    std::string day;
};

namespace balpct {

// Ascending by value with a plain exchange sort; equal values are never exchanged with
// each other, and every date goes with its value.
void sortPeaks(std::vector<YearPeak>& peaks);
// Percentile of rank k of n (%).
double percentile(int k, int n);
// The highest rank whose percentile lies within half a rank width of t.
int closestRank(int n, double t);
// Linear through ranks k and k + 1 at t (beyond them it extrapolates).
double interpolate(const std::vector<YearPeak>& peaks, int k, double t);
// Where t lies against the percentiles of n ranks.
enum class Range { Below, Inside, Above };
Range rangeOf(int n, double t);
// Soram: the highest rank whose percentile, cut to a whole number, does not exceed t,
// at most n - 1.
int lowerRank(int n, double t);

}  // namespace balpct
}  // namespace limnex
