// The command line of LIMNEX_M: refused arguments stop the run before any file of it is
// written, with exit status 0 like every end.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../support/param_name.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

TEST(CommandLine, NoArgumentPrintsTheUsage) {
    RunFolder folder;
    const auto result = folder.run({});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.output.find("* Error: Improper model call. Model should be called as "
                                 "follows:"),
              std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("* where RunId is the name of the lmx file without extension."),
              std::string::npos);
    EXPECT_NE(result.output.find("Please specify a RunID"), std::string::npos);
    EXPECT_TRUE(folder.files().empty());
}

TEST(CommandLine, ExtensionIsCaseSensitive) {
    RunFolder folder;
    folder.write("run1.LMX", RunFolder::fixture("minimal.lmx"));
    const auto result = folder.run({"run1.LMX"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.output.find(" Extension of input file should be .lmx"), std::string::npos)
        << result.output;
    EXPECT_EQ(folder.files(), std::vector<std::string>{"run1.LMX"});
}

// The desktop passes the full path of the input file; a deep data folder makes it longer
// than any fixed text. Only the run id at its end counts.
TEST(CommandLine, InputPathOfAnyLengthIsAccepted) {
    RunFolder folder;
    folder.copySupportFiles();
    folder.write("run1.lmx", RunFolder::fixture("minimal.lmx"));
    for (const std::size_t depth : {240u, 250u, 251u, 1000u}) {
        std::string path = folder.path().string() + "/";
        while (path.size() + std::string("/run1.lmx").size() < depth) path += "d/";
        path.resize(depth - std::string("/run1.lmx").size(), 'd');
        path += "/run1.lmx";
        ASSERT_EQ(path.size(), depth);
        const auto result = folder.run({path});
        EXPECT_TRUE(folder.exists("limnex.ok")) << depth << "\n" << result.output;
        EXPECT_FALSE(folder.exists("run1.ERR")) << depth;
    }
}

// A run id is never cut: the 33-character id beside its 32-character namesake would run the
// namesake's input and overwrite its results. It is refused before any file is touched (the
// marker of an earlier run goes, as at every start).
TEST(CommandLine, RunIdLongerThan32CharactersIsRefused) {
    RunFolder folder;
    const std::string namesake = "greenhouse_scenario_high_dose_v0";
    const std::string id = namesake + "1";
    ASSERT_EQ(namesake.size(), 32u);
    for (const char* name : {"Westland.met", "Westland_C.s2l"})
        folder.write(name, RunFolder::example(name));
    for (const std::string& run : {namesake, id}) {
        folder.write(run + ".lmx", RunFolder::example("greenhouse.lmx"));
        folder.write(run + ".q2l", RunFolder::example("greenhouse.q2l"));
    }
    for (const char* extension : {".sum", ".out", ".log", "_1.xpo"})
        folder.write(namesake + extension, "results of the namesake\n");
    folder.write("limnex.ok", "Run succesfully terminated!\n");
    std::map<std::string, std::string> before;
    for (const auto& name : folder.files())
        if (name != "limnex.ok") before[name] = folder.read(name);

    const RunResult result = folder.run({"/some/folder/" + id + ".lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.output, " Run name too long: 33 characters\n At most 32 characters allowed\n");
    std::map<std::string, std::string> after;
    for (const auto& name : folder.files()) after[name] = folder.read(name);
    EXPECT_EQ(after, before);
}

// Every file of a run is named after its whole run id: the exposure file of a run id of 27
// to 30 characters keeps its ending, and the two compounds of a run id of 31 or 32 characters
// get a file each.
class LongRunId : public ::testing::TestWithParam<std::size_t> {};

TEST_P(LongRunId, NamesTheExposureFiles) {
    const std::string id = std::string("greenhouse_tomato_2000_highdose2").substr(0, GetParam());
    const bool metabolite = id.size() >= 31;
    RunFolder folder;
    for (const char* name : {"Westland.met", "Westland_C.s2l"})
        folder.write(name, RunFolder::example(name));
    folder.write(id + ".q2l", RunFolder::example("greenhouse.q2l"));
    std::string input = RunFolder::example("greenhouse.lmx");
    if (metabolite) {
        // Met is formed from Sub in the sediment.
        input = withSecondCompound(input);
        input.replace(input.find("table FraPrtDauSed (mol.mol-1)\n"), 31,
                      "table FraPrtDauSed (mol.mol-1)\n0.5 Sub -> Met\n");
    }
    folder.write(id + ".lmx", input);
    const RunResult result = folder.run({id + ".lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output;
    std::vector<std::string> exposureFiles;
    for (const auto& name : folder.files())
        if (name.rfind(id + "_", 0) == 0) exposureFiles.push_back(name);
    std::sort(exposureFiles.begin(), exposureFiles.end());
    const std::vector<std::string> compounds =
        metabolite ? std::vector<std::string>{"Sub", "Met"} : std::vector<std::string>{"Sub"};
    std::vector<std::string> expected;
    for (std::size_t n = 1; n <= compounds.size(); ++n)
        expected.push_back(id + "_" + std::to_string(n) + ".xpo");
    ASSERT_EQ(exposureFiles, expected);
    for (std::size_t n = 0; n < compounds.size(); ++n) {
        const auto lines = folder.lines(expected[n]);
        ASSERT_FALSE(lines.empty()) << expected[n];
        EXPECT_EQ(lines[0], "* Table: Exposure concentrations of substance " + compounds[n] +
                                " in the water layer in the target year 2000");
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongRunId, ::testing::Values(27u, 30u, 31u, 32u),
                         [](const auto& info) { return ParamName(info.param, "characters"); });

TEST(CommandLine, MissingInputFileWritesNoFile) {
    RunFolder folder;
    const auto result = folder.run({"run1.lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.output.find("Illegal run id - no error file generated"), std::string::npos)
        << result.output;
    EXPECT_TRUE(folder.files().empty());
}

}  // namespace
}  // namespace limnex::e2e
