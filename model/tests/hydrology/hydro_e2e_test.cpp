// Hydrology-only runs of LIMNEX_M (OptHyd Only) and the replay of their hydrology file.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

// If the fixture cannot be opened, the insertion adds no characters and the text comes back empty.
// The fault then shows up only in the run that gets this input, not here.
std::string weirInput() {
    std::ifstream in(std::filesystem::path(LIMNEX_TEST_DATA) / "hydrology" / "fixtures" /
                     "weir_velmor.lmx");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run folder for the life of a test. The constructor puts the support files and run1.lmx in
// place, and a second start() works on whatever the first one left there, which the off-line tests
// need in order to find run1.hyd again.
struct HydrologyRun {
    explicit HydrologyRun(const std::string& input) {
        folder.copySupportFiles();
        folder.write("run1.lmx", input);
    }
    RunResult start() { return folder.run({"run1.lmx"}); }
    // getline drops the line ends, and a final newline adds no empty last entry, so the size is
    // the number of written lines.
    std::vector<std::string> lines(const std::string& name) const {
        std::istringstream in(folder.read(name));
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
    RunFolder folder;
};

TEST(HydrologyRun, ConstantFlowEndsCleanlyWithoutHydrologyRecords) {
    HydrologyRun run(withRecord(weirInput(), "OptFloWat", "Constant"));
    const auto result = run.start();
    EXPECT_EQ(result.exitStatus, 0);
    // Success is judged by limnex.ok, because a run that stops with a reported error can also end
    // with exit status 0, as the short-file test shows.
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << result.output << run.folder.read("run1.ERR");
    EXPECT_TRUE(!run.folder.exists("run1.hyd") || run.folder.read("run1.hyd").empty());
    EXPECT_NE(run.folder.read("run1.out").find("* Unit for QBou is (m3.s-1)"), std::string::npos);
}

TEST(HydrologyRun, WeirCourseWritesRecordsThatFollowTheWeirLaw) {
    HydrologyRun run(weirInput());
    const auto result = run.start();
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << result.output << run.folder.read("run1.ERR");
    const auto lines = run.lines("run1.hyd");
    ASSERT_EQ(lines.size(), 2u + 49u);  // header, the start and 48 hours
    EXPECT_EQ(lines[0], "*  Time   Date                  QBouUpsWatCrs  QCre       DepWatCre");
    // Records start at index 2, after two header lines, so 51 lines hold 49 records.
    for (std::size_t k = 2; k < lines.size(); ++k) {
        std::istringstream in(lines[k]);
        std::string time, date;
        double qUps = 0, qCre = 0, depth = 0;
        in >> time >> date >> qUps >> qCre >> depth;
        EXPECT_DOUBLE_EQ(qUps, 0.1);
        const double head = depth - 0.2;  // HgtCreWatCrs
        // Allows for a depth error of 5e-6, carried through the slope of the weir law, 1.7 * 1.5 *
        // sqrt(head), plus a relative error of 5e-6 in the flow. At a head of 0.151 this is about
        // 5.5e-6. A depth below the crest gives NaN and fails the check.
        const double tolerance = 1.7 * 1.5 * std::sqrt(head) * 5e-6 + 5e-6 * qCre;
        EXPECT_NEAR(qCre, 1.7 * 1.0 * std::pow(head, 1.5), tolerance) << lines[k];
    }
    // After two days of steady inflow the weir passes the inflow.
    std::istringstream last(lines.back());
    std::string time, date;
    double qUps = 0, qCre = 0, depth = 0;
    last >> time >> date >> qUps >> qCre >> depth;
    // The weir law solved for the head: (0.1 / 1.7)^(2/3) is about 0.1513, so the depth ends near
    // 0.3513.
    EXPECT_NEAR(depth, 0.2 + std::pow(0.1 / 1.7, 2.0 / 3.0), 1e-4);
}

TEST(HydrologyRun, OffLineRunReplaysTheHydrologyFile) {
    HydrologyRun run(weirInput());
    ASSERT_TRUE(run.start().exitStatus == 0 && run.folder.exists("limnex.ok"));
    // Kept before the second start, as that run uses the same folder and could overwrite the file.
    const std::string hyd = run.folder.read("run1.hyd");
    std::string input = withRecord(weirInput(), "OptHyd", "OffLine");
    input = withRecord(input, "OptTem", "Only");
    run.folder.write("run1.lmx", input);
    const auto result = run.start();
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << result.output << run.folder.read("run1.ERR");
    EXPECT_EQ(run.folder.read("run1.hyd"), hyd);  // read back, not written again
}

TEST(HydrologyRun, OffLineRunRefusesAShortHydrologyFileBeforeItsFirstPhase) {
    HydrologyRun run(weirInput());
    ASSERT_TRUE(run.start().exitStatus == 0 && run.folder.exists("limnex.ok"));
    const auto lines = run.lines("run1.hyd");
    std::string shortFile;
    // Indexing is unchecked and relies on the first run having written at least 12 lines.
    for (std::size_t k = 0; k < 12; ++k) shortFile += lines[k] + "\n";  // header, 10 records
    run.folder.write("run1.hyd", shortFile);
    std::string input = withRecord(weirInput(), "OptHyd", "OffLine");
    run.folder.write("run1.lmx", withRecord(input, "OptTem", "Only"));
    const auto result = run.start();
    EXPECT_EQ(result.exitStatus, 0);
    // The first run left limnex.ok in this folder, so it has to be gone after the refused second
    // one.
    EXPECT_FALSE(run.folder.exists("limnex.ok"));
    EXPECT_EQ(run.folder.read("run1.ERR"),
              "Error end of simulation period not in file run1.hyd\n"
              "The run needs 49 records (the start and one per step), the file holds 10\n"
              "Try remove hyd file run1.hyd\n");
    EXPECT_EQ(result.output.find("simulated"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace limnex::e2e
