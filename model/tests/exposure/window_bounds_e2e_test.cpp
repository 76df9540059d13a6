// The time windows of the targets under their bounds: a window holds its start and its end
// day, one across the year end holds the days from its start to 31 December and from
// 1 January to its end, and one that no TWA of the run falls in says so. A run of ten days of
// January 2000 on the flowing ditch, a drift on 2 January at 0:00 whose one-day TWA peaks
// that day and falls afterwards. Four targets of one day: their TWA columns are the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"
#include "../support/exposure_inputs.h"

namespace limnex::e2e {
namespace {

std::string withTargets(const std::string& rows) {
    std::string input = RunFolder::fixture("drift_on_ditch.lmx");
    input = withRecord(input, "ExposureReport", "Yes");
    input = withRecord(input, "TimEnd", "10-Jan-2000");
    const std::string fish = "table Targets\nFish     1      01-Jan    31-Dec\n";
    input.replace(input.find(fish), fish.size(), "table Targets\n" + rows);
    return input;
}

struct Row {
    double time = 0.0;
    int day = 0;       // day of January 2000 of the date text; 0 for another month
    double twa = 0.0;  // ug/L, the same for every target (all take one day)
};

class WindowBounds : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<RunFolder>();
        folder_->write("Westland.met", RunFolder::example("Westland.met"));
        folder_->write("ditch.lmx", withTargets("Winter 1 01-Dec 28-Feb\n"
                                                "Same 1 04-Jan 04-Jan\n"
                                                "Upto 1 20-Dec 02-Jan\n"
                                                "Summer 1 01-Jun 31-Aug\n"));
        output_ = folder_->run({"ditch.lmx"}).output;
    }
    static void TearDownTestSuite() { folder_.reset(); }

    static std::vector<Row> rows() {
        std::vector<Row> result;
        for (const auto& line : folder_->lines("ditch_1.xpo")) {
            const auto w = words(line);
            if (w.empty() || line[0] == '*') continue;
            EXPECT_EQ(w.size(), 7u) << line;
            if (w.size() != 7u) return {};
            for (std::size_t t = 4; t < 7; ++t) EXPECT_EQ(w[t], w[3]) << line;
            const int day = w[1].substr(3, 8) == "Jan-2000" ? std::stoi(w[1].substr(0, 2)) : 0;
            result.push_back({std::stod(w[0]), day, std::stod(w[3])});
        }
        return result;
    }
    // The largest TWA of the rows dated from..to January, and the time of its first row.
    static Row largest(int from, int to) {
        Row best;
        for (const Row& row : rows())
            if (row.day >= from && row.day <= to && row.twa > best.twa) best = row;
        return best;
    }
    // The words of a target's row in the summary report's TWA block.
    static std::vector<std::string> reported(const std::string& target) {
        return maximumTwaRow(folder_->lines("ditch.sum"), target);
    }
    // The start of the day before a time after the start (1 January 2000) as a date word.
    static std::string periodStart(double time) {
        const double start = time - 1.0;  // the TWA's period of one day
        const int day = 1 + static_cast<int>(start);
        const int hour = static_cast<int>(std::lround((start - static_cast<int>(start)) * 24.0));
        char text[32];
        std::snprintf(text, sizeof text, hour == 0 ? "%02d-Jan-2000" : "%02d-Jan-2000-%02dh00", day,
                      hour);
        return text;
    }

    // The target's row gives the TWA of the row and the start of its period.
    static void expectReported(const std::string& target, const Row& row) {
        const auto w = reported(target);
        ASSERT_EQ(w.size(), 4u);
        EXPECT_EQ(w[2], periodStart(row.time));
        EXPECT_NEAR(std::stod(w[3]), row.twa, 1e-3 * row.twa);
    }

    static std::unique_ptr<RunFolder> folder_;
    static std::string output_;
};
std::unique_ptr<RunFolder> WindowBounds::folder_;
std::string WindowBounds::output_;

TEST_F(WindowBounds, WindowAcrossTheYearEndHoldsTheJanuaryOfTheRun) {
    ASSERT_TRUE(folder_->exists("limnex.ok")) << output_ << folder_->read("ditch.ERR");
    const Row peak = largest(1, 31);
    ASSERT_GT(peak.twa, 1.0);
    expectReported("Winter", peak);
}

TEST_F(WindowBounds, WindowOfOneDayHoldsThatDay) {
    // The rows dated 4 January: the TWAs of the day that ends at 4 January 0:00 and later.
    const Row day = largest(4, 4);
    // Not the peak of the run (the TWA of 2 January, dated 3 January 0:00).
    ASSERT_GT(day.twa, 0.01);
    ASSERT_LT(day.twa, 0.99 * largest(1, 31).twa);
    expectReported("Same", day);
}

TEST_F(WindowBounds, EndDayIsInside) {
    // 20 December to 2 January holds 1 and 2 January of the run: the peak of 2 January.
    const Row upto = largest(1, 2);
    ASSERT_GT(upto.twa, 1.001 * largest(1, 1).twa);
    // Its last row, 2 January 23h00 (time 1.958 as printed): the period starts at 23h00.
    ASSERT_EQ(upto.day, 2);
    ASSERT_NEAR(upto.time, 1.958, 1e-9);
    expectReported("Upto", upto);
}

TEST_F(WindowBounds, WindowWithoutATwaOfTheRunSaysSo) {
    // Summer lies outside the run: its row keeps name and period as words 1 and 2.
    const auto w = reported("Summer");
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[1], "1.00");
    std::string text;
    for (std::size_t k = 2; k < w.size(); ++k) text += (k > 2 ? " " : "") + w[k];
    EXPECT_EQ(text, "no TWA of the run in its time window");
}

TEST(TargetDates, IllegalDateNamesTheTableAndTheRow) {
    RunFolder folder;
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write("ditch.lmx", withTargets("Fish 1 01-Jan 31-Dec\nLeap 1 29-Feb 30-Mar\n"));
    const RunResult result = folder.run({"ditch.lmx"});
    EXPECT_FALSE(folder.exists("limnex.ok"));
    const std::string err = folder.read("ditch.ERR");
    for (const char* text :
         {"The following date is illegal:", "29-Feb", "Table Targets, row 2: Leap 1 29-Feb 30-Mar"})
        EXPECT_NE(err.find(text), std::string::npos) << text << "\n" << err << result.output;
}

}  // namespace
}  // namespace limnex::e2e
