// The peak recorder and the moving-window TWA tracker of the exposure segment. Both keep
// their values in model units; the tables convert them when they are written.
#include <algorithm>
#include <cmath>

#include "balance/balance_exposure.h"
#include "shell/sishell.h"

namespace limnex {

void PeakRecorder::initialise(int numCmp, double now) {
    initialised_ = true;
    const auto n = static_cast<std::size_t>(numCmp);
    glbMax_.assign(n, 0.0);
    dateGlbMax_.assign(n, now);
    dayValues_.assign(n, {});
}

void PeakRecorder::update(int cmp, double t, double c) {
    const std::size_t k = index(cmp);
    // Strictly larger: the first occurrence of a maximum keeps its time.
    if (c > glbMax_.at(k)) {
        glbMax_[k] = c;
        dateGlbMax_[k] = t;
        dayValues_[k].fill(0.0);
    }
    for (std::size_t w = 0; w < NumExposureWindows; ++w) {
        if (SISHELLLMX::EQUAL(t, dateGlbMax_[k] + ExposureWindowDays[w])) dayValues_[k][w] = c;
    }
}

double PeakRecorder::globalMax(int cmp) const {
    return initialised_ ? glbMax_.at(index(cmp)) : 0.0;
}

void MovingWindowTwa::initialise(int numCmp) {
    initialised_ = true;
    numCmp_ = numCmp;
    const auto n = static_cast<std::size_t>(numCmp);
    cumHr_.assign(n * MaxHours, 0.0);
    cumTimStp_.assign(n, 0.0);
    twaMax_.assign(n * NumExposureWindows, 0.0);
    dateTwa_.assign(n * NumExposureWindows, 0.0);
    dayNr_.assign(n * NumExposureWindows, 0);
    numTimStpHr_ = 0;
    head_ = 0;
}

void MovingWindowTwa::sample(const std::vector<double>& values) {
    ++numTimStpHr_;
    for (std::size_t k = 0; k < cumTimStp_.size(); ++k) cumTimStp_[k] += values.at(k);
}

void MovingWindowTwa::closeHour(double now, double timStart, int stepHours) {
    constexpr auto hours = static_cast<std::size_t>(MaxHours);
    const auto filled = static_cast<std::size_t>(std::clamp(stepHours, 1, MaxHours));
    head_ = (head_ + hours - filled) % hours;
    // The day ordinal counts the calendar day that holds the end of the window.
    const double dayNr = SISHELLLMX::DAYORDINAL(now, timStart);
    for (int cmp = 1; cmp <= numCmp_; ++cmp) {
        const auto k = static_cast<std::size_t>(cmp - 1);
        double* ring = cumHr_.data() + k * hours;
        // An hour without samples stores 0, which no window takes as its oldest hour.
        const double mean = numTimStpHr_ > 0 ? cumTimStp_[k] / numTimStpHr_ : 0.0;
        cumTimStp_[k] = 0.0;
        for (std::size_t h = 0; h < filled; ++h) ring[(head_ + h) % hours] = mean;
        // One running sum from the newest hour to the oldest, carried through the windows. It
        // is taken on only as far as a window that is evaluated needs it.
        double sum = 0.0;
        std::size_t summed = 0;
        for (std::size_t w = 0; w < NumExposureWindows; ++w) {
            const auto length = static_cast<std::size_t>(24 * ExposureWindowDays[w]);
            const double oldest = ring[(head_ + length - 1) % hours];
            if (!(oldest > 0.0)) continue;
            // The hours from the newest on, in ring order: up to the end of the ring, then
            // on from its start.
            for (; summed < length && head_ + summed < hours; ++summed) sum += ring[head_ + summed];
            for (; summed < length; ++summed) sum += ring[head_ + summed - hours];
            const double twa = sum / static_cast<double>(length);
            const std::size_t j = k * NumExposureWindows + w;
            if (twa > twaMax_[j]) {
                twaMax_[j] = twa;
                dateTwa_[j] = now;
                dayNr_[j] = static_cast<int>(dayNr);
            }
        }
    }
    numTimStpHr_ = 0;
}

}  // namespace limnex
