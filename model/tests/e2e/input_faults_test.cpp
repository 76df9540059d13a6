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

std::string caseName(const FaultCase& c) {
    std::string name = c.file;
    name = name.substr(0, name.find('.'));
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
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
    [](const auto& info) { return caseName(info.param); });

// Weather values and .lmx numbers outside their physical range are refused when read, before
// they can make a state NaN or infinite; states that still become so stop the run, naming the
// quantity, where and when.
INSTANTIATE_TEST_SUITE_P(
    States, InputFault,
    ::testing::Values(
        FaultCase{"pressure_0.lmx",
                  "Air pressure in file Zeropres.met must be 10 to 200 (kPa); it is "
                  "0.0000\n"
                  "Line 4 of file Zeropres.met: Zeropres 2000 1 1 2600 5.0 0.84 0.6 3.8 0 1.2 "
                  "0.3\n"},
        // Passed the old range (> 0), and stopped later blaming the water temperature.
        FaultCase{"pressure_1em310.lmx",
                  "Air pressure in file Tinypres.met must be 10 to 200 (kPa); it is "},
        FaultCase{"airtem_1e308.lmx",
                  "Air temperature in file Hotair.met must be -100 to 100 (C); it is "},
        FaultCase{"temwatini_1e308.lmx",
                  "TemWatIni must be 0 to 50 (C); it is 1e+308\n"
                  "Line 89 of file run1.lmx: 1e308            TemWatIni          (C)\n"},
        // A finite but huge initial concentration once gave masses beyond the range of numbers.
        FaultCase{"consyswatini_1e308.lmx",
                  "ConSysWatIni must be 0 to 1000 (g.m-3); it is 1e+308\n"
                  "Line 136 of file run1.lmx: 1e308            ConSysWatIni       (g.m-3)\n"},
        FaultCase{"consyswatini_2e306.lmx",
                  "ConSysWatIni must be 0 to 1000 (g.m-3); it is 2e+306\n"
                  "Line 136 of file run1.lmx: 2e306            ConSysWatIni       (g.m-3)\n"},
        FaultCase{"porosity_negative.lmx",
                  "Calculated porosity ThetaSat must be > 0 and <= 1; it is -0.42857\n"
                  "at depth 0.25000E-02 m (sediment layer 1)\n"}),
    [](const auto& info) { return caseName(info.param); });

}  // namespace
}  // namespace limnex::e2e
