// The time windows of the targets and an exposure file of more than ten targets, from a SORAM
// run over the first half of 2001 with one spray on 10 June: eleven targets, so that every
// record of the hourly table takes a continuation line for the eleventh.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(LIMNEX_TEST_DATA) / "exposure" / "fixtures";

// Month and day of a date word dd-Mon-yyyy... as mmdd.
int monthDay(const std::string& date) {
    static const std::map<std::string, int> month = {
        {"Jan", 1}, {"Feb", 2}, {"Mar", 3}, {"Apr", 4},  {"May", 5},  {"Jun", 6},
        {"Jul", 7}, {"Aug", 8}, {"Sep", 9}, {"Oct", 10}, {"Nov", 11}, {"Dec", 12}};
    return month.at(date.substr(3, 3)) * 100 + std::stoi(date.substr(0, 2));
}

struct Row {
    int day = 0;       // mmdd
    double first = 0;  // TWA of target 1 (ug/L)
    double eleventh = 0;
};

class ElevenTargets : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<RunFolder>();
        for (const char* name : {"soram.lmx", "Westland.met"})
            std::filesystem::copy_file(kFixtures / name, folder_->path() / name);
        std::string input = withRecord(folder_->read("soram.lmx"), "TimStart", "01-Jan-2001");
        input = withRecord(input, "TimEnd", "30-Jun-2001");
        const std::string targets = "table Targets\nFish 1 01-Mar 30-Sep\nAlgae 4 01-Apr 31-Oct\n";
        std::string rows = "table Targets\nEarly 1 11-Jun 31-Dec\n";
        for (int t = 2; t <= 10; ++t) rows += "Filler" + std::to_string(t) + " 2 01-Jan 31-Dec\n";
        rows += "Late 1 01-Jan 11-Jun\n";
        input.replace(input.find(targets), targets.size(), rows);
        const std::string firstYear = "05-May-2000 Drift 5.0 0 100\n";
        input.erase(input.find(firstYear), firstYear.size());
        folder_->write("soram.lmx", input);
        output_ = folder_->run({"soram.lmx"}).output;
    }
    static void TearDownTestSuite() { folder_.reset(); }

    // The data records of the exposure file: a line of time, date, concentration and ten
    // TWAs, then a line with the eleventh.
    static std::vector<Row> rows() {
        std::vector<Row> result;
        const auto lines = folder_->lines("soram_1.xpo");
        for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
            if (lines[k].empty() || lines[k][0] == '*') continue;
            const auto w = words(lines[k]);
            const auto next = words(lines[k + 1]);
            EXPECT_EQ(w.size(), 13u) << lines[k];
            EXPECT_EQ(next.size(), 1u) << lines[k + 1];
            if (w.size() != 13u || next.size() != 1u) return {};
            result.push_back({monthDay(w[1]), std::stod(w[3]), std::stod(next[0])});
            ++k;
        }
        return result;
    }
    // The maximum TWA of a target from the summary report's TWA block.
    static double reportedMaximum(const std::string& target) {
        const auto sum = folder_->lines("soram.sum");
        const auto at = std::find(sum.begin(), sum.end(), "* Results for substance: Sub");
        for (auto line = at; line != sum.end(); ++line) {
            const auto w = words(*line);
            if (w.size() == 4 && w[0] == target) return std::stod(w[3]);
        }
        ADD_FAILURE() << "no row of " << target;
        return -1.0;
    }
    static double maximum(const std::vector<Row>& rows, int from, int before, bool eleventh) {
        double result = 0.0;
        for (const Row& row : rows)
            if (row.day >= from && row.day < before)
                result = std::max(result, eleventh ? row.eleventh : row.first);
        return result;
    }

    static std::unique_ptr<RunFolder> folder_;
    static std::string output_;
};
std::unique_ptr<RunFolder> ElevenTargets::folder_;
std::string ElevenTargets::output_;

TEST_F(ElevenTargets, EveryRecordCarriesTheEleventhTargetOnAContinuationLine) {
    ASSERT_TRUE(folder_->exists("limnex.ok")) << output_ << folder_->read("soram.ERR");
    const auto all = rows();
    ASSERT_EQ(all.size(), 181u * 24u);  // 1 January to 30 June 2001, hourly
    // The first and the eleventh target both take the TWA over one day.
    double largest = 0.0;
    for (const Row& row : all) {
        EXPECT_EQ(row.eleventh, row.first);
        largest = std::max(largest, row.first);
    }
    EXPECT_GT(largest, 1.0);
}

// A window runs from its start day up to and including its end day. The TWA over one day is
// largest at 11 June 0:00, the day after the spray, and falls after it.
TEST_F(ElevenTargets, WindowTakesItsStartDayAndItsEndDay) {
    const auto all = rows();
    ASSERT_FALSE(all.empty());
    const double early = maximum(all, 611, 1232, false);
    const double late = maximum(all, 101, 612, true);
    // Each bound matters: without 11 June the maxima differ.
    ASSERT_GT(early, 1.001 * maximum(all, 612, 1232, false));
    ASSERT_GT(late, 1.001 * maximum(all, 101, 611, true));
    EXPECT_NEAR(reportedMaximum("Early"), early, 1e-3 * early);
    EXPECT_NEAR(reportedMaximum("Late"), late, 1e-3 * late);
}

}  // namespace
}  // namespace limnex::e2e
