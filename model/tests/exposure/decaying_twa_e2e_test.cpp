// A spray drift on still water in which the substance decays at a fixed rate: the ditch of
// 100 m (1 m wide at the bottom, sides 1:1, 0.3 m deep) without flow, volatilisation or
// sorption gets 5 mg.m-2 on its surface of 1.6 m x 100 m, so 5 x 1.6 / 0.39 = 20.513 ug/L
// from the drift on, which then halves every day (DT50 1 d, without a dependence on the
// temperature, in weather that keeps the water from freezing). The TWA of a period P ending at T,
// t0 the time of the drift, is then
//     C0 / (k P) x (exp(-k max(0, T - P - t0)) - exp(-k (T - t0))),   k = ln 2 per day,
// the expected values below, worked out from it apart from the model. The water steps of
// 600 s follow the decay to within 0.2 % a day.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"
#include "../main/in_process_run.h"
#include "../support/exposure_inputs.h"

namespace limnex::e2e {
namespace {

constexpr double kC0 = 5.0 * 1.6 / 0.39;  // ug/L
const double kRate = std::log(2.0);       // d-1

double decayTwa(double period, double sinceDrift) {
    const double from = std::max(0.0, sinceDrift - period);
    return kC0 / (kRate * period) * (std::exp(-kRate * from) - std::exp(-kRate * sinceDrift));
}

// Daily weather of 31 December 1999 to 31 January 2000 at 15 C.
std::string warmWeather() {
    std::string met = "Westland 1999 12 31 2600 15.0 0.84 0.6 3.8 101.3 1.2 0.3\n";
    for (int day = 1; day <= 31; ++day)
        met += "Westland 2000 1 " + std::to_string(day) + " 2600 15.0 0.84 0.6 3.8 101.3 1.2 0.3\n";
    return met;
}

struct Ditch {
    const char* optInp;
    const char* start;
    const char* end;
    const char* drift;   // date of the drift
    const char* dosage;  // mg.m-2
    const char* targets;
};

std::string decayingDitch(const Ditch& d) {
    std::string input = RunFolder::fixture("drift_on_ditch.lmx");
    const std::pair<const char*, const char*> records[] = {
        {"OptInp", d.optInp},    {"ExposureReport", "Yes"}, {"TimStart", d.start},
        {"TimEnd", d.end},       {"VelWatFlwBas", "0"},     {"PreVapRef_Sub", "0"},
        {"DT50WatRef_Sub", "1"}, {"MolEntTraWat_Sub", "0"}, {"DT50SedRef_Sub", "1e6"},
        {"KomSusSol_Sub", "0"},  {"KomSed_Sub", "0"},       {"TemWatIni", "15"},
    };
    for (const auto& [keyword, value] : records) {
        EXPECT_NE(input.find(std::string(" ") + keyword), std::string::npos) << keyword;
        input = testing::withValue(input, keyword, value);
    }
    const std::string drift = "02-Jan-2000 Drift 5.0 0.0 100.0\n";
    input.replace(input.find(drift), drift.size(),
                  std::string(d.drift) + " Drift " + d.dosage + " 0.0 100.0\n");
    const std::string rows = "table Targets\nFish     1      01-Jan    31-Dec\n";
    input.replace(input.find(rows), rows.size(), "table Targets\n" + std::string(d.targets));
    return input;
}

class DecayRun {
  public:
    explicit DecayRun(const Ditch& d) {
        folder_.write("Westland.met", warmWeather());
        folder_.write("decay.lmx", decayingDitch(d));
        output_ = folder_.run({"decay.lmx"}).output;
    }
    bool completed() const { return folder_.exists("limnex.ok"); }
    std::string why() const { return output_ + folder_.read("decay.ERR"); }

    // The words of the exposure file's row dated `date` (dd-Mon-yyyy; at midnight, with or
    // without its hour).
    std::vector<std::string> xpoRow(const std::string& date) const {
        for (const auto& line : folder_.lines("decay_1.xpo")) {
            const auto w = words(line);
            if (w.size() > 1 && line[0] != '*' && (w[1] == date || w[1] == date + "-00h00"))
                return w;
        }
        ADD_FAILURE() << "no row " << date;
        return {};
    }
    std::string xpoLine(std::size_t index) const { return folder_.lines("decay_1.xpo").at(index); }

    // The words of a target's row in the summary report's TWA block.
    std::vector<std::string> reported(const std::string& target) const {
        return maximumTwaRow(folder_.lines("decay.sum"), target);
    }

  private:
    RunFolder folder_;
    std::string output_;
};

// Daily input, the drift on 2 January 0:00 (a day after the start): the rows of 3 to
// 6 January 0:00 lie 1 to 4 days after it. A period of part of a day starts within a day of
// the input, where the concentration halves; one that starts before the start of the run
// counts that time as zero.
TEST(DecayingTwa, PeriodsOfPartOfADayUnderDailyInputAreTheMeanOverThePeriod) {
    const DecayRun run(
        {"Daily", "01-Jan-2000", "05-Jan-2000", "02-Jan-2000", "5.0",
         "Day 1 01-Jan 31-Dec\nHalf 1.5 01-Jan 31-Dec\nTwoHalf 2.5 01-Jan 31-Dec\n"});
    ASSERT_TRUE(run.completed()) << run.why();
    const struct {
        const char* date;
        double sinceDrift;
    } rows[] = {
        {"03-Jan-2000", 1.0}, {"04-Jan-2000", 2.0}, {"05-Jan-2000", 3.0}, {"06-Jan-2000", 4.0}};
    const double periods[] = {1.0, 1.5, 2.5};
    for (const auto& row : rows) {
        const auto w = run.xpoRow(row.date);
        ASSERT_EQ(w.size(), 6u) << row.date;
        for (std::size_t t = 0; t < 3; ++t) {
            const double expected = decayTwa(periods[t], row.sinceDrift);
            EXPECT_NEAR(std::stod(w[3 + t]), expected, 0.01 * expected)
                << row.date << ", period " << periods[t];
        }
    }
}

// Hourly input, a run of 14 to 16 January 2000 with the drift on 15 January 0:00. The
// window 15-Jan to 10-Jan runs over the year end and starts on the day of the drift; half a
// day's TWA is largest at 12:00 that day, the mean of the first half day after the drift. A
// period of 1.02 d (24 h 28.8 min) is largest at 16 January 0:00, when it holds the whole
// day after the drift: its period starts 28.8 minutes before the drift.
TEST(DecayingTwa, MaximumTwaStartsWhereItsPeriodStarts) {
    const DecayRun run({"Hourly", "14-Jan-2000", "16-Jan-2000", "15-Jan-2000", "5.0",
                        "Late 0.5 15-Jan 10-Jan\nOdd 1.02 01-Jan 31-Dec\n"});
    ASSERT_TRUE(run.completed()) << run.why();
    const struct {
        const char* target;
        const char* start;
        double twa;
    } cases[] = {{"Late", "15-Jan-2000", decayTwa(0.5, 0.5)},
                 {"Odd", "14-Jan-2000-23h31", decayTwa(1.02, 1.0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto w = run.reported(c.target);
        ASSERT_EQ(w.size(), 4u);
        EXPECT_EQ(w[2], c.start);
        EXPECT_NEAR(std::stod(w[3]), c.twa, 0.01 * c.twa);
    }
    // The columns of the two targets tell their periods.
    EXPECT_EQ(words(run.xpoLine(15)),
              (std::vector<std::string>{"*Time", "Date", "ConWatTgt", "TWA-0.5d", "TWA-1.02d"}));
}

// The same with a drift of 1e-6 mg.m-2: the TWA of a day reaches 2.96e-6 ug/L, at
// 16 January 0:00 when it holds the whole day after the drift, and the report finds it and
// its start as surely as those of a larger drift.
TEST(DecayingTwa, SmallMaximumTwaIsFoundWithItsStart) {
    const DecayRun run(
        {"Hourly", "14-Jan-2000", "16-Jan-2000", "15-Jan-2000", "1e-6", "Day 1 01-Jan 31-Dec\n"});
    ASSERT_TRUE(run.completed()) << run.why();
    const auto w = run.reported("Day");
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[2], "15-Jan-2000");
    // Six decimals of ug/L.
    EXPECT_NEAR(std::stod(w[3]), 1e-6 / 5.0 * decayTwa(1.0, 1.0), 0.6e-6);
}

}  // namespace
}  // namespace limnex::e2e
