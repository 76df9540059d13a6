// The exposure of the greenhouse example with a product Met formed in the water (0.3 of Sub),
// which rises along the ditch: its target-stretch concentration over 0-100 m, ConLiqWatNLAvg
// of the output file and ConWatTgt of the exposure file, is the mean of all four segments
// weighted with their volumes, worked out here from the per-segment rows of the output file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

// Cross-section of the example's ditch: bottom width 1.0 m, side slope 1.0.
constexpr double kBottomWidth = 1.0;
constexpr double kSideSlope = 1.0;

std::string input() {
    std::string text = withSecondCompound(RunFolder::example("greenhouse.lmx"));
    const std::string empty = "table FraPrtDauWat (mol.mol-1)\nend_table\n";
    text.replace(text.find(empty), empty.size(),
                 "table FraPrtDauWat (mol.mol-1)\n0.3 Sub -> Met\nend_table\n");
    text = withRecord(text, "OptDelTimPrn", "Hour");
    text = withRecord(text, "RealFormat", "e24.15");
    return text + "Yes print_ConLiqWatLayCur\n";
}

struct Row {
    std::string time;  // days since the start, as printed (f9.3)
    std::string date;
    std::vector<double> values;
};

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string w; in >> w;) result.push_back(w);
    return result;
}

class WaterFormedExposure : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new RunFolder;
        for (const char* name : {"greenhouse.q2l", "Westland_C.s2l", "Westland.met"})
            folder_->write(name, RunFolder::example(name));
        folder_->write("greenhouse.lmx", input());
        output_ = folder_->run({"greenhouse.lmx"}).output;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // The rows of one variable of the output file, in the order printed.
    static std::vector<Row> rows(const std::string& label) {
        std::vector<Row> result;
        for (const std::string& line : folder_->lines("greenhouse.out")) {
            const auto w = words(line);
            if (line.empty() || line[0] == '*' || w.size() < 4 || w[2] != label) continue;
            Row row{w[0], w[1], {}};
            for (std::size_t k = 3; k < w.size(); ++k) row.values.push_back(std::stod(w[k]));
            result.push_back(row);
        }
        return result;
    }

    // Per hour (time text) the volume-weighted mean dissolved concentration of all segments:
    // the current concentrations and depths printed at the end of each hour, volumes of
    // segments of equal length in proportion to their areas h x (width + slope x h).
    static std::map<std::string, double> segmentMeans(const std::string& compound) {
        auto depths = rows("DepWat");
        auto concentrations = rows("ConLiqWatLayCur_" + compound);
        // Both open with a row at the start time; depths are stamped at the middle of the
        // hour that ends when they are printed.
        EXPECT_EQ(depths.size(), concentrations.size());
        std::map<std::string, double> means;
        for (std::size_t k = 1; k < std::min(depths.size(), concentrations.size()); ++k) {
            EXPECT_NEAR(std::stod(depths[k].time) + 1.0 / 48.0, std::stod(concentrations[k].time),
                        1e-3);
            const auto& h = depths[k].values;
            const auto& c = concentrations[k].values;
            EXPECT_EQ(h.size(), 4u);
            EXPECT_EQ(c.size(), 4u);
            double mass = 0.0, volume = 0.0;
            for (std::size_t s = 0; s < std::min(h.size(), c.size()); ++s) {
                const double area = h[s] * (kBottomWidth + kSideSlope * h[s]);
                mass += c[s] * area;
                volume += area;
            }
            means[concentrations[k].time] = mass / volume;
        }
        return means;
    }

    static RunFolder* folder_;
    static std::string output_;
};
RunFolder* WaterFormedExposure::folder_ = nullptr;
std::string WaterFormedExposure::output_;

TEST_F(WaterFormedExposure, ProductRisesAlongTheDitch) {
    ASSERT_TRUE(folder_->exists("limnex.ok")) << output_ << folder_->read("greenhouse.ERR");
    // The last segment holds the most of Met: leaving it out would show.
    const auto concentrations = rows("ConLiqWatLayCur_Met");
    const auto at = std::find_if(concentrations.begin(), concentrations.end(),
                                 [](const Row& r) { return r.date == "02-Jan-2000-07h00"; });
    ASSERT_NE(at, concentrations.end());
    ASSERT_EQ(at->values.size(), 4u);
    EXPECT_GT(at->values[3], 1.5 * at->values[0]);
    EXPECT_GT(at->values[3], *std::max_element(at->values.begin(), at->values.end() - 1));
}

TEST_F(WaterFormedExposure, TargetStretchConcentrationIsTheVolumeWeightedMeanOfAllSegments) {
    ASSERT_TRUE(folder_->exists("limnex.ok")) << output_ << folder_->read("greenhouse.ERR");
    for (const std::string compound : {"Sub", "Met"}) {
        const auto means = segmentMeans(compound);
        const auto stretch = rows("ConLiqWatNLAvg_" + compound);
        ASSERT_EQ(stretch.size(), 31u * 24u) << compound;
        ASSERT_EQ(means.size(), stretch.size()) << compound;
        double largest = 0.0;
        for (const auto& [time, mean] : means) largest = std::max(largest, mean);
        ASSERT_GT(largest, 0.0) << compound;
        for (const Row& row : stretch) {
            ASSERT_EQ(means.count(row.time), 1u) << compound << " " << row.date;
            EXPECT_NEAR(row.values.at(0), means.at(row.time), 1e-12 * largest)
                << compound << " " << row.date;
        }
    }
}

TEST_F(WaterFormedExposure, ExposureFileHoldsTheMeanOfAllSegmentsInMicrogramsPerLitre) {
    ASSERT_TRUE(folder_->exists("limnex.ok")) << output_ << folder_->read("greenhouse.ERR");
    const auto means = segmentMeans("Met");
    std::size_t compared = 0;
    for (const std::string& line : folder_->lines("greenhouse_2.xpo")) {
        const auto w = words(line);
        if (line.empty() || line[0] == '*' || w.size() < 3) continue;
        ASSERT_EQ(means.count(w[0]), 1u) << line;
        // ConWatTgt in ug/L, 4 significant digits: within half a unit of the 4th digit.
        const double expected = 1000.0 * means.at(w[0]);
        EXPECT_NEAR(std::stod(w[2]), expected, 5e-4 * expected + 1e-30) << line;
        ++compared;
    }
    EXPECT_EQ(compared, 31u * 24u);
}

}  // namespace
}  // namespace limnex::e2e
