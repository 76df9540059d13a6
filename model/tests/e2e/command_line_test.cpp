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
