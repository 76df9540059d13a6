#pragma once
// EXPOSURE: the exposure statistics of the calling programs VELMOR and SORAM. The input
// table "Targets" names organisms, each with the period of its time-weighted average (TWA)
// and a time window within the year; every substance step the concentration averaged over
// the target stretch and its TWA per target go to one hourly table per compound
// ("expcon<n>.tmp"); at the end of the run the rows of each compound's target year become
// the exposure file <run id>_<n>.xpo and the maximum TWA per target within its window goes
// to "twa.tmp" for the summary report.
//
// Concentrations are in g.m-3 inside the model and in ug/L in the files written at the end.

#include <functional>
#include <string>
#include <vector>

#include "shell/codes.h"
#include "shell/modules.h"
#include "shell/sishell.h"

namespace limnex {

class EXPOSURE {
  public:
    explicit EXPOSURE(Modules& modules) : modules_(modules) {}

    // Reads the input table "Targets", echoes it to the log and writes the opening lines of
    // the TWA report block to the scratch file of the targets (calling programs 2 and 3).
    void GETTGTTABLE();
    int GETNUMTGT() const { return numTgt_; }
    // Target t (1-based): name (12 characters, blank-padded), TWA period (d), and the start
    // and end of its time window as model times of which only day and month count.
    const std::string& TGTNAM(int t) const { return tgtNam_.at(static_cast<std::size_t>(t - 1)); }
    double TGTPERIOD(int t) const { return tgtTab_.Y(1, t); }
    double TGTSTART(int t) const { return tgtTab_.Y(2, t); }
    double TGTEND(int t) const { return tgtTab_.Y(3, t); }
    // Unit of the scratch file of the targets; 0 before the table was read.
    int FILTGT() const { return filTgt_; }

    // Volume-weighted mean dissolved concentrations over all segments and over the target
    // stretch, per compound (calling programs 2 and 3 only).
    void UPDATETGTEXPCON();
    // Status 2: the TWA of every target per compound, one record in the hourly table.
    void UPDATENLTWAEXPOSURECONC(ExposureStep step);
    // End of the run: the exposure files and "twa.tmp"; deletes the hourly tables.
    void OUTPUTEXPOSURETWA();

    // Name of compound n's hourly table: expcon<n>.tmp.
    static std::string expconName(int cmp);
    // Name of compound n's exposure file: <run id>_<n>.xpo, from the whole run id.
    static std::string exposureFileName(const std::string& runId, int cmp);
    // Slots of the history of the time integral that a period of p days needs with shell steps
    // of `step` days: the steps it spans, rounded up, and one.
    static int historySlots(double period, double step);
    // The value of the time integral k - 1 shell steps ago (k = 1: now; 0 before the start).
    using IntegralAt = std::function<double(int)>;
    // Mean over the last `period` days of the integrand of `integral`, with shell steps of
    // `step` days: the change of the integral over the period divided by the period.
    static double trailingMean(const IntegralAt& integral, double period, double step);
    // Whether a row of day number `day` lies in a target's window from day number `start` to
    // day number `end` of the target year, both inside.
    static bool inTimeWindow(double day, double start, double end);
    // Column head of a target of period p days: "TWA-<T>d" right-aligned in 13 columns, T the
    // period in days: a whole number as such, another with the decimals it needs (up to four,
    // as room allows): TWA-1.5d, TWA-0.999d.
    static std::string twaHead(double period);
    // The date text of a moment to the minute: whole and half hours as DAYTOSTR writes them,
    // other minutes as they are (02-Jan-2000-02h37).
    static std::string minuteText(double time);
    // Shell steps of `step` days are cut into this many slots of the TWA history: the hours of
    // a step of whole hours, else one slot per step.
    static int slotsPerStep(double step);

    // The segments first to last of numSeg whose mean is the target-stretch concentration,
    // from `from` to `to` m (their outer boundaries).
    struct AveragedStretch {
        int first = 1, last = 1, numSeg = 1;
        double from = 0.0, to = 0.0;
    };
    AveragedStretch averagedStretch();
    // The key lines of an exposure file that say which stretch was averaged: lines 5 to 7 (the
    // part of the water course; the first line of a VELMOR pair names the part, so it goes
    // with it when the part is another) and line 10 (the ConWatTgt column).
    struct StretchKey {
        std::vector<std::string> part;
        std::string conWatTgt;
    };
    static StretchKey stretchKey(CallingProgram cp, const AveragedStretch& stretch);

  private:
    void readTargetRow(int i);
    // The time integral of the target-stretch concentration at every hour inside a shell step
    // (the steps of the water layer cross them), taken as the integral advances.
    void sampleInnerMarks();
    // The hourly tables of the targets, made on the first call (the first substance step).
    void setUpTargetTwaOnce();
    void writeExposureHeader(int unit, int cmp, int year);
    void copyTargetYear(int cmp, int unit, int twaUnit);

    Modules& modules_;

    // Targets table.
    int numTgt_ = 0;
    std::vector<std::string> tgtNam_;
    INTERPOLATIONTABLE tgtTab_;
    int filTgt_ = 0;

    // History of the time integral of the target-stretch concentration per compound: a ring
    // of numHrMax_ slots of slotStep_ days (an hour, or a shell step when that is shorter),
    // newest at ringHead_; slots not yet reached hold 0.
    bool twaFirst_ = true;
    int numHrMax_ = 1;
    double slotStep_ = 1.0 / 24.0;
    std::size_t ringHead_ = 0;
    std::vector<double> conLiqWatLayCumExp_;  // compound-major: numHrMax_ slots per compound
    // The slots inside the current shell step (all but its end), per compound, filled from the
    // integral at the ends of the water steps around each.
    bool marksFirst_ = true;
    int slotsPerStep_ = 1;
    long long shellSteps_ = 0;    // shell steps done: the current one starts after these
    int marksFilled_ = 0;         // inner slots of the current shell step filled so far
    double markedTime_ = 0.0;     // time of the integral last seen (d)
    std::vector<double> marked_;  // per compound: the integral last seen
    std::vector<double> inner_;   // compound-major: slotsPerStep_ - 1 per compound
    std::vector<double> conLiqWatLayTgtTwa_;  // per target, compound being processed
    std::vector<int> filExpTmp_;
    std::vector<std::string> expConFile_;
};

}  // namespace limnex
