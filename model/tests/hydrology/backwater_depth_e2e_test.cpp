// Whole runs of a ZENTRO water course at the upstream end of a representative channel: the
// water body takes the depth of its upstream end, so the weir's backwater may fall over it
// by no more than 0.002 x LenRepCha. A channel whose backwater falls more stops the run naming
// both depths, the limit, the weir and the channel; the changes it advises let it run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

// The end-to-end input as a ZENTRO water course of 100 m under variable flow, at the upstream
// end of a rectangular channel 2 m wide with bottom slope 0.01, carrying 10000 m3.d-1.
std::string channelInput(const std::string& lenRepCha, const std::string& hgtCre,
                         const std::string& widCre, const std::string& sloBot = "0.01") {
    std::string text = withRecord(RunFolder::fixture("minimal.lmx"), "CallingProgram", "ZENTRO");
    text = withRecord(text, "OptFloWat", "Variable");
    const std::string table =
        "Len   NumSeg  WidWatSys  SloSidWatSys  DepWatDefPer  DepWatSysBot\n"
        "(m)   (-)     (m)        (-)           (m)           (m)\n"
        "100   4       1.0        1.0           0.3           0.1\n";
    text.replace(text.find(table), table.size(),
                 "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) (m)\n"
                 "100 4 1.0 1.0 0.1\n");
    return text + "Greenhouse ApplicationScheme\n" + lenRepCha +
           " LenRepCha (m)\n10000 QBasRepCha (m3.d-1)\n0 AreaUpStrRepCha (ha)\n" + hgtCre +
           " HgtCreRepCha (m)\n2 WidBotRepCha (m)\n0 SloSidRepCha (-)\n" + sloBot +
           " SloBotRepCha (-)\n"
           "30 CofRghRef (-)\n1.1 CofVelHea (-)\n" +
           widCre + " WidCreRepCha (m)\n";
}

struct BackwaterCase {
    const char* name;
    const char* lenRepCha;
    const char* hgtCre;
    const char* widCre;
    std::string detail;  // what the third line says after its first words; none: the run ends
};

void PrintTo(const BackwaterCase& c, std::ostream* os) {
    *os << c.name;
}

class BackwaterDepth : public ::testing::TestWithParam<BackwaterCase> {};

TEST_P(BackwaterDepth, StopNamesTheDepthsTheWeirAndTheChannel) {
    const BackwaterCase& c = GetParam();
    RunFolder folder;
    folder.write("Westland.met", RunFolder::fixture("Westland.met"));
    folder.write("run.lmx", channelInput(c.lenRepCha, c.hgtCre, c.widCre));
    const RunResult result = folder.run({"run.lmx"});
    if (c.detail.empty()) {
        EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("run.ERR");
        return;
    }
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(
        folder.lines("run.ERR"),
        (std::vector<std::string>{"Assumption of constant water depth is violated",
                                  "Difference in water depth between upstream and downstream end",
                                  "of watercourse > 2% of length of watercourse: " + c.detail}));
}

// The numbers of the stop were worked out by a short script from the method as described:
// Q = 10000 / 86400 = 0.115741 m3.s-1; over a crest 0.1 m wide the head is
// (Q / (1.7 x 0.1))^(2/3) = 0.773912 m, so 1.77391 m at the weir; the uniform depth of the
// Chezy-Manning search (k = 30 h^(1/3)) 0.145912 m; the direct-step curve from the weir
// reaches 1.27398 m at 50 m (the downstream end of the water body) and 0.280871 m at 150 m.
INSTANTIATE_TEST_SUITE_P(
    Zentro, BackwaterDepth,
    ::testing::Values(
        BackwaterCase{
            "NearTheWeir", "150", "1.0", "0.1",
            "in the step from 01-Jan-2000 the water body (Len 100 m of table WaterBody) is "
            "1.27398 m deep at its downstream end and 0.280871 m at its upstream end, more than "
            "0.002 x LenRepCha 150 m = 0.3 m apart. The weir holds the water 1.77391 m deep "
            "(HgtCreRepCha 1 m, WidCreRepCha 0.1 m) above the uniform depth of 0.145912 m: a "
            "lower or wider crest lowers this backwater, a longer LenRepCha or a shorter Len "
            "places the water body where it falls less. Representative channel: WidBotRepCha "
            "2 m, SloSidRepCha 0, SloBotRepCha 0.01, CofRghRef 30, discharge 0.115741 m3.s-1 "
            "(QBasRepCha and the inflow from AreaUpStrRepCha)"},
        // Between 0.002 and 0.003 x LenRepCha: the curve reaches uniform depth 173.348 m from
        // the weir, so the upstream end (210 m) is at 0.145912 m, and the downstream end (110 m)
        // at 0.674475 m, 0.528563 m apart, more than 0.42 m (and less than 0.63 m).
        BackwaterCase{
            "BetweenTwoAndThreeThousandths", "210", "1.0", "0.1",
            "in the step from 01-Jan-2000 the water body (Len 100 m of table WaterBody) is "
            "0.674475 m deep at its downstream end and 0.145912 m at its upstream end, more than "
            "0.002 x LenRepCha 210 m = 0.42 m apart. The weir holds the water 1.77391 m deep "
            "(HgtCreRepCha 1 m, WidCreRepCha 0.1 m) above the uniform depth of 0.145912 m: a "
            "lower or wider crest lowers this backwater, a longer LenRepCha or a shorter Len "
            "places the water body where it falls less. Representative channel: WidBotRepCha "
            "2 m, SloSidRepCha 0, SloBotRepCha 0.01, CofRghRef 30, discharge 0.115741 m3.s-1 "
            "(QBasRepCha and the inflow from AreaUpStrRepCha)"},
        // The curve reaches uniform depth within the channel's first 2000 m.
        BackwaterCase{"LongerChannel", "2000", "1.0", "0.1", ""},
        // 0.1 + 0.166734 m at the weir: the curve is uniform before the water body begins.
        BackwaterCase{"LowerWiderCrest", "150", "0.1", "1.0", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The search for the uniform depth gives up after 500 steps of 0.02 m from the weir's depth
// (1.77391 m). A flat channel carries nothing at any depth and is named as such; one of slope
// 1e-10 carries, at 2 m wide and k = 30 h^(1/3), 6e-4 h^(4/3) (h / (1 + h))^(2/3) m3.s-1:
// 0.0152 at the 11.77 m the search reaches, short of 0.115741, and it has a slope. The run is
// a process of its own with a time limit, so a search without its bound fails instead of
// hanging.
struct SlopeCase {
    const char* name;
    const char* sloBot;
    const char* flat;  // what the third line says before the channel's inputs
};

void PrintTo(const SlopeCase& c, std::ostream* os) {
    *os << c.name;
}

class UniformDepthSearch : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(UniformDepthSearch, GivesUpAfter500StepsNamingTheChannel) {
    const SlopeCase& c = GetParam();
    RunFolder folder;
    folder.write("Westland.met", RunFolder::fixture("Westland.met"));
    folder.write("run.lmx", channelInput("150", "1.0", "0.1", c.sloBot));
    const RunResult result = folder.run({"run.lmx"}, 120);
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(folder.lines("run.ERR"),
              (std::vector<std::string>{
                  " No convergency reached in calculation of uniform flow depth",
                  " Maximum number of 500 iterations for solving Chezy-Manning eqn exceeded",
                  std::string(c.flat) +
                      "Representative channel: WidBotRepCha 2 m, SloSidRepCha "
                      "0, SloBotRepCha " +
                      c.sloBot +
                      ", CofRghRef 30, discharge 0.115741 m3.s-1 (QBasRepCha and the inflow "
                      "from AreaUpStrRepCha)"}))
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Zentro, UniformDepthSearch,
    ::testing::Values(SlopeCase{"Flat", "0",
                                "A channel without bottom slope carries no uniform flow: give "
                                "SloBotRepCha a value above 0. "},
                      SlopeCase{"NearlyFlat", "1e-10", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::e2e
