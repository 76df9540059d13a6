// A stored hydrology file of another water body: the records of a ZENTRO water course hold the
// discharges at its NumSeg + 1 boundaries and a depth. A rerun with another NumSeg in the same
// folder finds the first record of another number of values: OffLine refuses the file naming
// the file, the line and both numbers, Automatic computes the hydrology again and says why,
// with the results of a fresh run. A later record with a value too many is damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "shell/sishell.h"
#include "system_inputs.h"

namespace limnex::e2e {
namespace {

Choice course(int numSeg, const std::string& optHyd) {
    Choice c{"ZENTRO", "WaterCourse", "Variable", "Hourly", "DriftOnly", numSeg};
    c.optHyd = optHyd;
    return c;
}

void runIn(const RunFolder& folder, const Choice& c) {
    folder.write("Westland.met", RunFolder::example("Westland.met"));
    folder.write("run.lmx", input(c));
    std::filesystem::remove(folder.path() / "limnex.ok");
    folder.run({"run.lmx"});
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// The results of a run without the lines that name the day of the run or its folder.
std::string results(const RunFolder& folder) {
    std::string text;
    for (const char* name : {"run.out", "run.sum"}) {
        std::istringstream in(withoutRunClock(folder.read(name)));
        for (std::string line; std::getline(in, line);)
            if (line.find("Working directory") == std::string::npos) text += line + "\n";
    }
    return text;
}

struct WaterBodyCase {
    const char* name;
    int stored, numSeg;  // NumSeg of the run that wrote the file, of the rerun
    const char* optHyd;
};

void PrintTo(const WaterBodyCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredWaterBody : public ::testing::TestWithParam<WaterBodyCase> {};

TEST_P(StoredWaterBody, FileOfAnotherNumberOfSegments) {
    const WaterBodyCase& c = GetParam();
    RunFolder folder;
    runIn(folder, course(c.stored, "OnLine"));
    ASSERT_TRUE(folder.exists("limnex.ok")) << folder.read("run.ERR");
    // The first record: the start's time and date, NumSeg + 1 discharges and the depth, 99
    // values a line.
    const auto stored = folder.lines("run.hyd");
    std::string first = trimmed(stored.at(2));
    if (c.stored + 2 > 99) first += " " + trimmed(stored.at(3));
    runIn(folder, course(c.numSeg, c.optHyd));

    const std::string why = "Error while reading file run.hyd, record of 01-Jan-2000: it holds " +
                            std::to_string(c.stored + 2) + " values; a record of this run holds " +
                            std::to_string(c.numSeg + 2) + " (NumSeg " + std::to_string(c.numSeg) +
                            ")";
    // The line as the messages give it, cut to the length of a line of the model's files.
    const std::string line =
        ("Line 3 of file run.hyd: " + first).substr(0, SISHELLLMX::MaxLineLength);
    if (std::string(c.optHyd) == "OffLine") {
        EXPECT_FALSE(folder.exists("limnex.ok"));
        EXPECT_EQ(folder.lines("run.ERR"),
                  (std::vector<std::string>{why, line,
                                            "The file was written for another water body: run "
                                            "the hydrology again (OptHyd OnLine or Automatic)"}));
        return;
    }
    ASSERT_TRUE(folder.exists("limnex.ok")) << folder.read("run.ERR");
    const std::string log = folder.read("run.log");
    EXPECT_NE(log.find(" " + why + "\n " + line +
                       "\n File was written for another water body - run hydrology again...\n"),
              std::string::npos)
        << log.substr(0, 3000);
    RunFolder fresh;
    runIn(fresh, course(c.numSeg, "OnLine"));
    ASSERT_TRUE(fresh.exists("limnex.ok")) << fresh.read("run.ERR");
    EXPECT_EQ(results(folder), results(fresh));
    EXPECT_EQ(folder.read("run.hyd"), fresh.read("run.hyd"));
}

INSTANTIATE_TEST_SUITE_P(
    Hydrology, StoredWaterBody,
    ::testing::Values(
        // Up to this version the discharge at boundary 3 was read as the depth, 0.000116 m.
        WaterBodyCase{"FewerSegmentsOffLine", 4, 2, "OffLine"},
        WaterBodyCase{"FewerSegmentsAutomatic", 4, 2, "Automatic"},
        WaterBodyCase{"MoreSegmentsOffLine", 4, 8, "OffLine"},
        WaterBodyCase{"MoreSegmentsAutomatic", 4, 8, "Automatic"},
        // A record of 100 values goes on over a second line, which counts with it.
        WaterBodyCase{"RecordOfTwoLinesOffLine", 98, 4, "OffLine"},
        WaterBodyCase{"RecordOfOneLineWhereTwoAreWritten", 4, 98, "Automatic"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same number of segments reuses the file.
TEST(StoredWaterBody, FileOfTheSameWaterBodyIsReused) {
    RunFolder folder;
    runIn(folder, course(4, "OnLine"));
    const std::string hyd = folder.read("run.hyd");
    const std::string computed = results(folder);
    runIn(folder, course(4, "Automatic"));
    ASSERT_TRUE(folder.exists("limnex.ok")) << folder.read("run.ERR");
    EXPECT_NE(folder.read("run.log").find(" File found - hydrology skipped\n"), std::string::npos);
    EXPECT_EQ(folder.read("run.hyd"), hyd);
    EXPECT_EQ(results(folder), computed);
}

// A later record with a value more than the run writes is damage, like one with a value less.
TEST(StoredWaterBody, LaterRecordWithAValueTooMany) {
    RunFolder folder;
    runIn(folder, course(4, "OnLine"));
    auto lines = folder.lines("run.hyd");
    // Line 10: the record of 01-Jan-2000-07h00.
    lines.at(9) += "  0.11574E-03";
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    folder.write("run.hyd", text);
    runIn(folder, course(4, "OffLine"));
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(folder.lines("run.ERR"),
              (std::vector<std::string>{
                  "Error while reading file run.hyd, record of 01-Jan-2000-07h00: it holds 7 "
                  "values; a record of this run holds 6 (NumSeg 4)",
                  "Line 10 of file run.hyd: " + trimmed(lines[9]),
                  "The file is damaged: run the hydrology again (OptHyd OnLine or Automatic)"}));
}

}  // namespace
}  // namespace limnex::e2e
