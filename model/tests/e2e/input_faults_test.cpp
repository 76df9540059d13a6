// Inputs that once ended a run without a message, with a crash, with an endless log, or
// with a success marker beside broken results. Each file in faults/ is the end-to-end input
// with one change; the run must end with the error end: the expected message first in
// .ERR, no marker.
#include <gtest/gtest.h>

#include <filesystem>

#include "e2e_run.h"

namespace limnex::e2e {
namespace {

struct FaultCase {
    const char* file;
    const char* message;  // the start of .ERR
};

std::ostream& operator<<(std::ostream& out, const FaultCase& c) {
    return out << c.file;
}

class InputFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(InputFault, EndsWithTheErrorEndAndItsMessage) {
    const auto& c = GetParam();
    RunFolder folder;
    folder.copySupportFiles();
    const auto faults = std::filesystem::path(LIMNEX_TEST_DATA) / "e2e" / "faults";
    // The weather files of the cases that need their own.
    for (const auto& entry : std::filesystem::directory_iterator(faults)) {
        if (entry.path().extension() == ".met")
            std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
    }
    std::filesystem::copy_file(faults / c.file, folder.path() / "run1.lmx");

    const auto result = folder.run({"run1.lmx"});
    EXPECT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_FALSE(folder.exists("limnex.ok"));
    ASSERT_TRUE(folder.exists("run1.ERR")) << result.output;
    const auto error = folder.read("run1.ERR");
    EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << error;
    EXPECT_NE(result.output.find("An error occurred - program stopped"), std::string::npos)
        << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    Counts, InputFault,
    ::testing::Values(
        FaultCase{"numseg_2147483648.lmx", "NumSeg in table WaterBody must be <= 1000\n"},
        FaultCase{"numseg_2147483647.lmx", "NumSeg in table WaterBody must be <= 1000\n"},
        FaultCase{"numseg_1e308.lmx", "NumSeg in table WaterBody must be <= 1000\n"},
        FaultCase{"numseg_1e8.lmx", "NumSeg in table WaterBody must be <= 1000\n"},
        FaultCase{"numseg_1001.lmx", "NumSeg in table WaterBody must be <= 1000\n"},
        FaultCase{"numlay_2147483647.lmx",
                  "Number of layers in table SedimentProfile must be <= 500 in all\n"
                  "Last row read was:  1\n"},
        FaultCase{"numlay_total_501.lmx",
                  "Number of layers in table SedimentProfile must be <= 500 in all\n"
                  "Last row read was:  2\n"},
        FaultCase{"compounds_51.lmx", "Number of compounds in table compounds must be <= 50\n"}),
    [](const auto& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace limnex::e2e
