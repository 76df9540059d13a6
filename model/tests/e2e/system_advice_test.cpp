// The stops for a water system that a variable flow of the calling program cannot take, through
// real runs of the example with the inputs of every system: each stop names only the choices
// that this run accepts, and each choice it names, followed as a user would, runs to its end (so
// no advice leads to another stop that advises back).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system_inputs.h"

namespace limnex::e2e {
namespace {

// The constructor does the whole run: it writes the weather, the drainage file and the input made
// from the choice, then starts the model. The drainage file is written for every choice because
// the input always lists drain.m2l in table Soil. A test only has to look at the folder and the
// result afterwards.
struct SystemRun {
    explicit SystemRun(const Choice& c) {
        folder.write("Westland.met", RunFolder::example("Westland.met"));
        folder.write("drain.m2l", drainageFile());
        folder.write("run.lmx", input(c));
        result = folder.run({"run.lmx"});
    }
    RunFolder folder;
    RunResult result;
};

// Each choice an advice line names: "Choose A, or B", where an OptWaterSystemType choice may
// name several systems ("Pond or WaterCourse"), a pond its one segment, and any of them the
// hourly input it needs; "Use OptInp Hourly ..."; "Set NumSeg 1 ...".
std::vector<Choice> followed(const Choice& run, std::string advice) {
    std::vector<Choice> choices;
    // The alternatives are matched from their first character below, so the verb has to go first:
    // "Set NumSeg 1 in table WaterBody" becomes "NumSeg 1 in table WaterBody".
    for (const char* verb : {"Choose ", "Use ", "Set "})
        if (advice.rfind(verb, 0) == 0) advice = advice.substr(std::string(verb).size());
    std::vector<std::string> alternatives;
    // Only ", or " with its comma separates alternatives; a plain " or " joins systems within one
    // and is split further down. "OptFloWat Constant (with VelWatFlwBas and DepWat), or
    // OptWaterSystemType Pond (with NumSeg 1) or WaterCourse" thus gives two alternatives here and
    // three choices in the end.
    for (std::size_t at; (at = advice.find(", or ")) != std::string::npos;) {
        alternatives.push_back(advice.substr(0, at));
        advice = advice.substr(at + 5);
    }
    alternatives.push_back(advice);
    for (std::string alternative : alternatives) {
        // Each alternative starts from the refused run and changes only what it names. The
        // constant flow advised to VELMOR with a pond and daily input is therefore tried with that
        // pond and daily input.
        Choice c = run;
        const auto hourly = alternative.find(" with OptInp Hourly");
        // Hourly input comes either as an addition to a system or as the whole advice. In the
        // second case the search gives npos, the text stays whole, and the changed c.inp is what
        // the last branch but one recognises.
        if (hourly != std::string::npos || alternative.rfind("OptInp Hourly", 0) == 0) {
            c.inp = "Hourly";
            alternative = alternative.substr(0, hourly);
        }
        if (alternative.rfind("OptFloWat Constant", 0) == 0) {
            c.flow = "Constant";
            choices.push_back(c);
        } else if (alternative.rfind("OptWaterSystemType ", 0) == 0) {
            // 19 is the length of "OptWaterSystemType " with its space.
            std::string systems = alternative.substr(19);
            for (std::size_t at;; systems = systems.substr(at + 4)) {
                at = systems.find(" or ");
                // A copy for each system, so that the one segment of a pond does not pass to the
                // next: from a run of 4 segments, "Pond (with NumSeg 1) or WaterCourse" gives a
                // pond of 1 and a water course of 4.
                Choice s = c;
                const std::string system = systems.substr(0, at);
                s.system = system.substr(0, system.find(' '));
                if (system.find("(with NumSeg 1)") != std::string::npos) s.numSeg = 1;
                choices.push_back(s);
                // The loop has to end before its step: npos + 4 wraps round to 3 and would cut
                // into the last name.
                if (at == std::string::npos) break;
            }
        } else if (alternative.rfind("NumSeg 1", 0) == 0) {
            c.numSeg = 1;
            choices.push_back(c);
        } else if (c.inp != run.inp) {
            choices.push_back(c);
        } else {
            // Reached as well by advice to use hourly input when the run already has it, since
            // that would change nothing. The failure is not fatal, and the other alternatives are
            // still followed.
            ADD_FAILURE() << "a choice the test cannot follow: " << alternative;
        }
    }
    return choices;
}

// OptHyd is left out, as no followed advice changes it.
std::string describe(const Choice& c) {
    return c.callingProgram + " " + c.system + " " + c.flow + " " + c.inp + " " + c.loa +
           " NumSeg " + std::to_string(c.numSeg);
}

struct AdviceCase {
    const char* name;
    Choice choice;
    // The whole of run.ERR, line by line; the last line must be the advice, because the test
    // follows that one.
    std::vector<std::string> error;
};

void PrintTo(const AdviceCase& c, std::ostream* os) {
    *os << c.name;
}

// These strings are built in the order they stand, and kCases copies them, so they have to stay
// above it.
const std::string kConstantSystem =
    "OptWaterSystemType Constant needs OptFloWat Constant; OptFloWat is Variable";
const std::string kNoDepth =
    "A system without pond or weir hydraulics has no variable flow: its water depth and "
    "discharge would stay 0";
const std::string kConstantFlow = "OptFloWat Constant (with VelWatFlwBas and DepWat)";
// Part of an advice line that is split again by followed(): a ", or " inside it would be taken for
// the start of another alternative.
const std::string kHourlyWeir =
    "OptWaterSystemType WaterCourse with OptInp Hourly (and hourly discharge and loading files)";
const std::string kWeirPond =
    "OptWaterSystemType Pond with OptFloWat Variable is not possible for CallingProgram VELMOR "
    "or SORAM";
const std::string kNoCrest = "No crest width of the pond weir is read for these calling programs";

std::vector<std::string> pondOfSegments(int numSeg) {
    return {
        "OptWaterSystemType Pond with OptFloWat Variable needs NumSeg 1 in table WaterBody; "
        "it is " +
            std::to_string(numSeg),
        "The hydrology of a pond is that of one segment: its file holds the inflow, the "
        "outflow and the depth of one, which the later phases cannot give to more",
        "Set NumSeg 1 in table WaterBody"};
}

// The choices give the calling program, system, flow, input, loading and NumSeg in the order of
// Choice. The advice depends on the run: a pond is named "(with NumSeg 1)" only where the run has
// more segments, as the first two cases show with 4 and 1.
const AdviceCase kCases[] = {
    {"ZentroConstantSystem",
     {"ZENTRO", "Constant", "Variable", "Hourly", "DriftOnly", 4},
     {kConstantSystem, kNoDepth,
      "Choose " + kConstantFlow + ", or OptWaterSystemType Pond (with NumSeg 1) or WaterCourse"}},
    {"ZentroConstantSystemDaily",
     {"ZENTRO", "Constant", "Variable", "Daily", "DriftOnly", 1},
     {kConstantSystem, kNoDepth,
      "Choose " + kConstantFlow + ", or OptWaterSystemType Pond or WaterCourse"}},
    // The drainage files are read with a variable flow only: no constant flow is advised.
    {"ZentroConstantSystemDrained",
     {"ZENTRO", "Constant", "Variable", "Hourly", "MACRO", 1},
     {kConstantSystem, kNoDepth, "Choose OptWaterSystemType Pond or WaterCourse"}},
    {"ZentroPondOfFourSegments",
     {"ZENTRO", "Pond", "Variable", "Hourly", "DriftOnly", 4},
     pondOfSegments(4)},
    {"VelmorConstantSystem",
     {"VELMOR", "Constant", "Variable", "Hourly", "DriftOnly", 4},
     {kConstantSystem, kNoDepth,
      "Choose " + kConstantFlow + ", or OptWaterSystemType WaterCourse"}},
    {"VelmorPondDaily",
     {"VELMOR", "Pond", "Variable", "Daily", "DriftOnly", 4},
     {kWeirPond, kNoCrest, "Choose " + kHourlyWeir + ", or " + kConstantFlow}},
    {"SoramConstantSystemDaily",
     {"SORAM", "Constant", "Variable", "Daily", "DriftOnly", 4},
     {kConstantSystem, kNoDepth, "Choose " + kConstantFlow + ", or " + kHourlyWeir}},
    {"SoramPond",
     {"SORAM", "Pond", "Variable", "Hourly", "DriftOnly", 4},
     {kWeirPond, kNoCrest, "Choose OptWaterSystemType WaterCourse, or " + kConstantFlow}},
    {"SoramWeirCourseDaily",
     {"SORAM", "WaterCourse", "Variable", "Daily", "DriftOnly", 4},
     {"A weir course (CallingProgram SORAM, OptWaterSystemType WaterCourse, OptFloWat Variable) "
      "cannot be used with OptInp Daily",
      "Daily input fixes the hydrology step at a day (TimStpHyd applies to hourly input only): in "
      "such a step the outflow over the crest empties the reach below the crest",
      "Use OptInp Hourly with hourly discharge and loading files"}},
    {"MarelaConstantSystem",
     {"Marela", "Constant", "Variable", "Hourly", "DriftOnly", 4},
     {kConstantSystem, kNoDepth,
      "Choose " + kConstantFlow + ", or OptWaterSystemType Pond (with NumSeg 1)"}},
    {"MarelaWaterCourse",
     {"Marela", "WaterCourse", "Variable", "Daily", "DriftOnly", 1},
     {"OptWaterSystemType WaterCourse with OptFloWat Variable is not possible for CallingProgram "
      "Marela",
      "No water depth of such a water course is computed for this calling program: it would "
      "stay 0",
      "Choose OptWaterSystemType Pond, or " + kConstantFlow}},
    // Up to this version its stored hydrology was read back with the seepage as the depth.
    {"MarelaPondOfTwoSegments",
     {"Marela", "Pond", "Variable", "Hourly", "DriftOnly", 2},
     pondOfSegments(2)},
};

class SystemAdvice : public ::testing::TestWithParam<AdviceCase> {};

TEST_P(SystemAdvice, NamesOnlyChoicesThatRun) {
    const AdviceCase& c = GetParam();
    SystemRun refused(c.choice);
    EXPECT_FALSE(refused.folder.exists("limnex.ok"));
    const auto error = refused.folder.lines("run.ERR");
    // Fatal on purpose: after it the error has the lines of the case, so error.back() below exists
    // and is the expected advice.
    ASSERT_EQ(error, c.error) << refused.result.output;
    // No phase has run.
    EXPECT_EQ(refused.result.output.find("simulated"), std::string::npos) << refused.result.output;
    const auto choices = followed(c.choice, error.back());
    // Without this check, advice that yields no choice would pass the loop below unnoticed.
    EXPECT_FALSE(choices.empty());
    for (const Choice& choice : choices) {
        // A new folder for each choice, so that the limnex.ok looked for is that of its own run.
        SystemRun run(choice);
        EXPECT_TRUE(run.folder.exists("limnex.ok"))
            << describe(choice) << "\n"
            << run.folder.read("run.ERR") << run.result.output;
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and each must be unique
// in the suite.
INSTANTIATE_TEST_SUITE_P(Hydrology, SystemAdvice, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::e2e
