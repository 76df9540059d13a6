// The command line of LIMNEX_M: refused arguments stop the run before any file of it is
// written, with exit status 0 like every end.
#include <gtest/gtest.h>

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
