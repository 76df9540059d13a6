// The exposure of the greenhouse example with a product Met formed in the water (0.3 of Sub),
// which rises along the ditch: its target-stretch concentration, ConLiqWatNLAvg of the output
// file and ConWatTgt of the exposure file, is the mean of the segments that hold the stretch
// weighted with their volumes, worked out here from the per-segment rows of the output file:
// over 0-100 m all four segments of 25 m, over 30-100 m and 25-100 m segments 2 to 4, over
// 30-45 m segment 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

// Cross-section of the example's ditch: bottom width 1.0 m, side slope 1.0.
constexpr double kBottomWidth = 1.0;
constexpr double kSideSlope = 1.0;

// The stretches run, with the segments that hold them.
struct Stretch {
    std::string start, end;
    std::size_t first, last;  // 1-based
};
const Stretch kStretches[] = {
    {"0", "100", 1, 4}, {"30", "100", 2, 4}, {"25", "100", 2, 4}, {"30", "45", 2, 2}};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string input(const Stretch& stretch) {
    std::string text = withSecondCompound(RunFolder::example("greenhouse.lmx"));
    text =
        replaced(text, "\n0                StaDstTgtCon", "\n" + stretch.start + " StaDstTgtCon");
    text = replaced(text, "\n100              EndDstTgtCon", "\n" + stretch.end + " EndDstTgtCon");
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

class WaterFormedExposure : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (const Stretch& stretch : kStretches) {
            auto& run = runs().emplace_back();
            run.stretch = stretch;
            run.folder = std::make_unique<RunFolder>();
            for (const char* name : {"greenhouse.q2l", "Westland_C.s2l", "Westland.met"})
                run.folder->write(name, RunFolder::example(name));
            run.folder->write("greenhouse.lmx", input(stretch));
            run.output = run.folder->run({"greenhouse.lmx"}, 120).output;
        }
    }
    static void TearDownTestSuite() { runs().clear(); }

    struct Run {
        Stretch stretch;
        std::unique_ptr<RunFolder> folder;
        std::string output;

        bool ended() const { return folder->exists("limnex.ok"); }
        std::string failure() const { return output + folder->read("greenhouse.ERR"); }

        // The rows of one variable of the output file, in the order printed.
        std::vector<Row> rows(const std::string& label) const {
            std::vector<Row> result;
            for (const std::string& line : folder->lines("greenhouse.out")) {
                const auto w = words(line);
                if (line.empty() || line[0] == '*' || w.size() < 4 || w[2] != label) continue;
                Row row{w[0], w[1], {}};
                for (std::size_t k = 3; k < w.size(); ++k) row.values.push_back(std::stod(w[k]));
                result.push_back(row);
            }
            return result;
        }

        // Per hour (time text) the volume-weighted mean dissolved concentration of the
        // segments of the stretch: the current concentrations and depths printed at the end of
        // each hour, volumes of segments of equal length in proportion to their areas
        // h x (width + slope x h).
        std::map<std::string, double> segmentMeans(const std::string& compound) const {
            auto depths = rows("DepWat");
            auto concentrations = rows("ConLiqWatLayCur_" + compound);
            // Both open with a row at the start time; depths are stamped at the middle of the
            // hour that ends when they are printed.
            EXPECT_EQ(depths.size(), concentrations.size());
            std::map<std::string, double> means;
            for (std::size_t k = 1; k < std::min(depths.size(), concentrations.size()); ++k) {
                EXPECT_NEAR(std::stod(depths[k].time) + 1.0 / 48.0,
                            std::stod(concentrations[k].time), 1e-3);
                const auto& h = depths[k].values;
                const auto& c = concentrations[k].values;
                EXPECT_EQ(h.size(), 4u);
                EXPECT_EQ(c.size(), 4u);
                double mass = 0.0, volume = 0.0;
                for (std::size_t s = stretch.first - 1;
                     s < std::min({h.size(), c.size(), stretch.last}); ++s) {
                    const double area = h[s] * (kBottomWidth + kSideSlope * h[s]);
                    mass += c[s] * area;
                    volume += area;
                }
                means[concentrations[k].time] = mass / volume;
            }
            return means;
        }
    };

    static std::vector<Run>& runs() {
        static std::vector<Run> all;
        return all;
    }
    static const Run& whole() { return runs().front(); }
};

TEST_F(WaterFormedExposure, ProductRisesAlongTheDitch) {
    ASSERT_TRUE(whole().ended()) << whole().failure();
    // The last segment holds the most of Met: leaving it out would show.
    const auto concentrations = whole().rows("ConLiqWatLayCur_Met");
    const auto at = std::find_if(concentrations.begin(), concentrations.end(),
                                 [](const Row& r) { return r.date == "02-Jan-2000-07h00"; });
    ASSERT_NE(at, concentrations.end());
    ASSERT_EQ(at->values.size(), 4u);
    EXPECT_GT(at->values[3], 1.5 * at->values[0]);
    EXPECT_GT(at->values[3], *std::max_element(at->values.begin(), at->values.end() - 1));
    // ... and the first the least, so a stretch that left out segment 2 would show too.
    EXPECT_LT(at->values[0], *std::min_element(at->values.begin() + 1, at->values.end()));
}

TEST_F(WaterFormedExposure, TargetStretchConcentrationIsTheVolumeWeightedMeanOfItsSegments) {
    for (const Run& run : runs()) {
        const std::string name = run.stretch.start + "-" + run.stretch.end + " m ";
        ASSERT_TRUE(run.ended()) << name << run.failure();
        for (const std::string compound : {"Sub", "Met"}) {
            const auto means = run.segmentMeans(compound);
            const auto stretch = run.rows("ConLiqWatNLAvg_" + compound);
            ASSERT_EQ(stretch.size(), 31u * 24u) << name << compound;
            ASSERT_EQ(means.size(), stretch.size()) << name << compound;
            double largest = 0.0;
            for (const auto& [time, mean] : means) largest = std::max(largest, mean);
            ASSERT_GT(largest, 0.0) << name << compound;
            for (const Row& row : stretch) {
                ASSERT_EQ(means.count(row.time), 1u) << name << compound << " " << row.date;
                EXPECT_NEAR(row.values.at(0), means.at(row.time), 1e-12 * largest)
                    << name << compound << " " << row.date;
            }
        }
    }
}

TEST_F(WaterFormedExposure, ExposureFileHoldsTheMeanOfTheStretchInMicrogramsPerLitre) {
    for (const Run& run : runs()) {
        const std::string name = run.stretch.start + "-" + run.stretch.end + " m ";
        ASSERT_TRUE(run.ended()) << name << run.failure();
        const auto means = run.segmentMeans("Met");
        std::size_t compared = 0;
        for (const std::string& line : run.folder->lines("greenhouse_2.xpo")) {
            const auto w = words(line);
            if (line.empty() || line[0] == '*' || w.size() < 3) continue;
            ASSERT_EQ(means.count(w[0]), 1u) << name << line;
            // ConWatTgt in ug/L, 4 significant digits: within half a unit of the 4th digit.
            const double expected = 1000.0 * means.at(w[0]);
            EXPECT_NEAR(std::stod(w[2]), expected, 5e-4 * expected + 1e-30) << name << line;
            ++compared;
        }
        EXPECT_EQ(compared, 31u * 24u) << name;
    }
}

// The key of the exposure file says which stretch was averaged: the program's own lines for
// the whole 100 m ditch, the distances and segments of another one.
TEST_F(WaterFormedExposure, ExposureFileKeyNamesTheStretchAveraged) {
    const std::string ownPart =
        "* All concentrations concern the average of the 100 m evaluation part of the water "
        "course ";
    const std::string allSegments =
        "* ConWatTgt    Concentration in water layer averaged over all segments at the end";
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        {"0-100", {ownPart, allSegments}},
        {"30-100",
         {"* All concentrations concern the average of the part of the water course between 25 "
          "and 100 m from the upstream edge.",
          "* ConWatTgt    Concentration in water layer averaged over segments 2 to 4 at the "
          "end"}},
        {"25-100",
         {"* All concentrations concern the average of the part of the water course between 25 "
          "and 100 m from the upstream edge.",
          "* ConWatTgt    Concentration in water layer averaged over segments 2 to 4 at the "
          "end"}},
        {"30-45",
         {"* All concentrations concern the average of the part of the water course between 25 "
          "and 50 m from the upstream edge.",
          "* ConWatTgt    Concentration in water layer averaged over segment 2 at the end"}},
    };
    for (const Run& run : runs()) {
        const std::string name = run.stretch.start + "-" + run.stretch.end;
        ASSERT_TRUE(run.ended()) << name << run.failure();
        const auto& [part, column] = expected.at(name);
        for (const char* file : {"greenhouse_1.xpo", "greenhouse_2.xpo"}) {
            const auto lines = run.folder->lines(file);
            ASSERT_GE(lines.size(), 16u) << name << file;
            EXPECT_EQ(lines[4], part) << name << file;
            EXPECT_EQ(lines[5],
                      "* The target year is defined as the year in which the max. "
                      "concentration in water is closest ")
                << name << file;
            EXPECT_EQ(lines[9], column) << name << file;
            EXPECT_EQ(lines[10], "*              of each hour") << name << file;
        }
    }
}

}  // namespace
}  // namespace limnex::e2e
