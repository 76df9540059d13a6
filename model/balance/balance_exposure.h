#pragma once
// State of the exposure statistics that BALANCE keeps: the sediment target layer, the peak
// recorders of the exposure segment and the moving-window TWA trackers (calling program
// ZENTRO). The routines that drive them are members of BALANCE (balance_exposure.cpp).

#include <array>
#include <cstddef>
#include <vector>

#include "compounds/compound.h"

namespace limnex {

// The exposure windows (d), in the order in which they are evaluated and written.
inline constexpr std::array<int, 10> ExposureWindowDays = {1, 2, 4, 7, 14, 21, 28, 42, 50, 100};
inline constexpr std::size_t NumExposureWindows = ExposureWindowDays.size();

// The top ThiLayTgt metres of the sediment under every segment: content (g.g-1), pore-water
// concentration (g.m-3) and sorbed content (g.g-1).
struct SedimentTargetLayer {
    WATERLAYERCOMPOUNDPROPERTY cntSedTgt, conLiqSedTgt, cntSorSedTgt;
    double wgtLiqSedTgt = 0.0;  // sum of thickness x porosity (m)
    double wgtSorSedTgt = 0.0;  // sum of thickness x dry bulk density (g.m-2)
    bool firstCnt = true;
    bool firstLiq = true;
    bool firstSor = true;
};

// The global maximum of a quantity per compound, the time at which it was first reached and
// the values found exactly 1, 2, 4 ... 100 days later (0 until that moment is reached).
class PeakRecorder {
  public:
    bool initialised() const { return initialised_; }
    void initialise(int numCmp, double now);
    // The value c of compound cmp at time t.
    void update(int cmp, double t, double c);
    double globalMax(int cmp) const;
    double timeOfMax(int cmp) const { return dateGlbMax_.at(index(cmp)); }
    double afterMax(int cmp, std::size_t window) const { return dayValues_.at(index(cmp))[window]; }

  private:
    static std::size_t index(int cmp) { return static_cast<std::size_t>(cmp - 1); }
    bool initialised_ = false;
    std::vector<double> glbMax_, dateGlbMax_;
    std::vector<std::array<double, NumExposureWindows>> dayValues_;
};

// The highest time-weighted average of a quantity over moving windows of 24 x N hourly means
// per compound, with the time at which it was reached and the day ordinal of that time.
// A shell step of several hours (a day under daily input) stores its mean for each of its
// hours, so that a window of N days spans N days whatever the step.
class MovingWindowTwa {
  public:
    static constexpr int MaxHours = 2400;

    bool initialised() const { return initialised_; }
    void initialise(int numCmp);
    // One sample of every compound: values[cmp - 1].
    void sample(const std::vector<double>& values);
    // Closes the shell step of `hours` hours that ends at time now and evaluates the windows.
    // timStart: the start of the simulation, for the day ordinal.
    void closeHour(double now, double timStart, int hours = 1);
    double twaMax(int cmp, std::size_t window) const { return at(twaMax_, cmp, window); }
    double dateTwa(int cmp, std::size_t window) const { return at(dateTwa_, cmp, window); }
    int dayNr(int cmp, std::size_t window) const {
        return dayNr_.at(static_cast<std::size_t>(cmp - 1) * NumExposureWindows + window);
    }

  private:
    static double at(const std::vector<double>& v, int cmp, std::size_t window) {
        return v.at(static_cast<std::size_t>(cmp - 1) * NumExposureWindows + window);
    }
    bool initialised_ = false;
    int numCmp_ = 0;
    int numTimStpHr_ = 0;
    std::size_t head_ = 0;           // ring position of the newest hourly mean
    std::vector<double> cumHr_;      // compound-major rings of MaxHours hourly means
    std::vector<double> cumTimStp_;  // sum of the samples of the current hour per compound
    std::vector<double> twaMax_, dateTwa_;
    std::vector<int> dayNr_;
};

struct BalanceExposure {
    SedimentTargetLayer target;
    PeakRecorder waterPeak, sedimentPeak;
    MovingWindowTwa waterTwa, sedimentTwa;
    int segExp = 0;
    std::vector<double> sample;  // the values of a water step, kept to spare an allocation
};

}  // namespace limnex
