// The command line of LIMNEX_M: refused arguments stop the run before any file of it is
// written, with exit status 0 like every end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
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

// The desktop passes the full path of the input file, in the working folder it starts the
// program in; a deep data folder makes it longer than any fixed text.
TEST(CommandLine, InputPathOfAnyLengthIsAccepted) {
    RunFolder folder;
    folder.copySupportFiles();
    for (const std::size_t depth : {240u, 250u, 251u, 1000u}) {
        std::string path = folder.path().string() + "/";
        while (path.size() + std::string("/run1.lmx").size() < depth) path += "d/";
        path.resize(depth - std::string("/run1.lmx").size(), 'd');
        const std::filesystem::path workingFolder = path;
        path += "/run1.lmx";
        ASSERT_EQ(path.size(), depth);
        std::filesystem::create_directories(workingFolder);
        std::filesystem::copy_file(folder.path() / "Westland.met", workingFolder / "Westland.met",
                                   std::filesystem::copy_options::overwrite_existing);
        std::ofstream(workingFolder / "run1.lmx") << RunFolder::fixture("minimal.lmx");
        const auto result = RunFolder::runIn(workingFolder, {path});
        EXPECT_TRUE(std::filesystem::exists(workingFolder / "limnex.ok")) << depth << "\n"
                                                                          << result.output;
        EXPECT_FALSE(std::filesystem::exists(workingFolder / "run1.ERR")) << depth;
    }
}

// Every form of an argument that names the input file of the working folder runs it: the
// name alone, with or without its extension, with the folder as "." or "./", by the full
// path (the desktop's form), by a link to the folder, with a backslash.
TEST(CommandLine, InputOfTheWorkingFolderRunsInEveryForm) {
    RunFolder folder;
    folder.copySupportFiles();
    folder.write("run1.lmx", RunFolder::fixture("minimal.lmx"));
    const std::filesystem::path link = folder.path().string() + "_link";
    std::filesystem::create_directory_symlink(folder.path(), link);
    for (const std::string& argument :
         {std::string("run1.lmx"), std::string("run1"), std::string("./run1.lmx"),
          std::string(".\\run1.lmx"), (folder.path() / "run1.lmx").string(),
          (link / "run1.lmx").string(), (folder.path() / "sub" / ".." / "run1").string()}) {
        std::filesystem::create_directories(folder.path() / "sub");
        const RunResult result = folder.run({argument});
        EXPECT_TRUE(folder.exists("limnex.ok")) << argument << "\n" << result.output;
        EXPECT_FALSE(folder.exists("run1.ERR")) << argument;
        std::filesystem::remove(folder.path() / "limnex.ok");
    }
    std::filesystem::remove(link);
}

// The input of another folder would not be the one that runs (the working folder's input of
// that name would, writing its results there): it is refused before any file of the run is
// opened, saying which file and how to start it, the folder as the argument gives it.
TEST(CommandLine, InputOfAnotherFolderIsRefused) {
    RunFolder folder;
    folder.copySupportFiles();
    folder.write("greenhouse.lmx", RunFolder::example("greenhouse.lmx"));
    std::filesystem::create_directory(folder.path() / "sub");
    folder.write("sub/greenhouse.lmx", RunFolder::example("greenhouse.lmx"));
    auto before = folder.files();
    std::sort(before.begin(), before.end());
    const std::string here = std::filesystem::canonical(folder.path()).string();
    const std::string refused = "Input file not in the working folder - no error file generated\n";
    struct Case {
        std::string argument, output;
    };
    const std::vector<Case> cases = {
        {"sub/greenhouse.lmx",
         " Input file sub/greenhouse.lmx is not in the working folder " + here +
             "\n A run reads and writes all its files in the working folder\n Start LIMNEX_M "
             "in the folder sub/ with the argument greenhouse.lmx\n" +
             refused},
        // The folder is named as the argument gives it.
        {"sub\\greenhouse",
         " Input file sub\\greenhouse.lmx is not in the working folder " + here +
             "\n A run reads and writes all its files in the working folder\n Start LIMNEX_M "
             "in the folder sub\\ with the argument greenhouse.lmx\n" +
             refused},
        {(folder.path() / "sub" / "greenhouse.lmx").string(),
         " Input file " + (folder.path() / "sub" / "greenhouse.lmx").string() +
             " is not in the working folder " + here +
             "\n A run reads and writes all its files in the working folder\n Start LIMNEX_M "
             "in the folder " +
             (folder.path() / "sub").string() + "/ with the argument greenhouse.lmx\n" + refused},
        // A name that cannot be opened keeps its first line; the second names the file.
        {"other/greenhouse.lmx",
         "Illegal run id - no error file generated\n Cannot open input file "
         "other/greenhouse.lmx: No such file or directory\n"},
        {"other\\greenhouse.lmx",
         "Illegal run id - no error file generated\n Cannot open input file "
         "other\\greenhouse.lmx: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        folder.write("limnex.ok", "Run succesfully terminated!\n");
        const RunResult result = folder.run({c.argument});
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(result.output, c.output) << c.argument;
        // Nothing written; the marker of the earlier run is gone, as at every start.
        auto after = folder.files();
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << c.argument;
    }
}

// An input file that cannot be opened stops the run with the first line it always had and a
// second that names the file and says why; a FIFO of that name is never opened, as that would
// wait for ever.
TEST(CommandLine, InputFileThatCannotBeOpenedIsNamed) {
    RunFolder folder;
    const std::string here = std::filesystem::canonical(folder.path()).string();
    const std::string first = "Illegal run id - no error file generated\n";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"missing", [] {}, "No such file or directory"},
        {"folder", [&] { std::filesystem::create_directory(folder.path() / "run1.lmx"); },
         "Is a directory"},
        {"FIFO", [&] { ASSERT_EQ(::mkfifo((folder.path() / "run1.lmx").c_str(), 0600), 0); },
         "Not a regular file (a FIFO)"},
    };
    for (const Case& c : cases) {
        c.make();
        const RunResult result = folder.run({"run1.lmx"}, 20);
        EXPECT_EQ(result.exitStatus, 0) << c.name;
        EXPECT_EQ(result.output, first + " Cannot open input file run1.lmx in the working folder " +
                                     here + ": " + c.reason + "\n")
            << c.name;
        std::filesystem::remove(folder.path() / "run1.lmx");
        EXPECT_TRUE(folder.files().empty()) << c.name;
    }
}

// Blanks around the file name, before or after its run name or after its extension, whatever
// the form of the argument: the files of the run are named without them, so the input of
// another name would run. The argument is refused, naming the file name as given, before any
// file of the run is opened, beside the input that would run and without it.
TEST(CommandLine, BlankAroundTheNameIsRefused) {
    const std::string aroundRunName = "its run name begins or ends with a blank";
    const std::string afterExtension = "it ends with a blank after its extension";
    const struct {
        std::string argument, named, where;
    } cases[] = {
        {"abc .lmx", "abc .lmx", aroundRunName},  {"./ abc.lmx", " abc.lmx", aroundRunName},
        {" abc.lmx", " abc.lmx", aroundRunName},  {"abc ", "abc ", aroundRunName},
        {" abc", " abc", aroundRunName},          {"./abc ", "abc ", aroundRunName},
        {"abc.lmx ", "abc.lmx ", afterExtension}, {" abc.lmx ", " abc.lmx ", aroundRunName},
    };
    for (const bool inputPresent : {true, false}) {
        RunFolder folder;
        folder.copySupportFiles();
        if (inputPresent) folder.write("abc.lmx", RunFolder::fixture("minimal.lmx"));
        for (const char* name : {"abc .lmx", " abc.lmx", "abc.lmx "})
            folder.write(name, RunFolder::fixture("minimal.lmx"));
        const auto before = folder.files();
        for (const auto& c : cases) {
            const RunResult result = folder.run({c.argument}, 20);
            EXPECT_EQ(result.exitStatus, 0);
            EXPECT_EQ(result.output,
                      " Input file name \"" + c.named + "\": " + c.where +
                          "\n A run name is taken without such blanks, so this would run "
                          "abc.lmx, another file\n Rename the input file without the blank, and "
                          "start LIMNEX_M with the new name\n")
                << "[" << c.argument << "] " << inputPresent;
            EXPECT_EQ(folder.files(), before) << "[" << c.argument << "] " << inputPresent;
        }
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
