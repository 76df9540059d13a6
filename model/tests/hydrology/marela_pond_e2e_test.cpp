// Hydrology-only run of LIMNEX_M for a Marela pond without loading files: the main program
// copies the weather's precipitation and evaporation into the pond, which keeps its level
// (no lateral inflow, no outflow) while its seepage follows the depth.
#include <gtest/gtest.h>

#include <sstream>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

struct PondRecord {
    double qIn = 0, qOut = 0, depth = 0, seepage = 0, precipitation = 0, evaporation = 0;
};

PondRecord parseRecord(const std::string& line) {
    std::istringstream in(line);
    std::string time, date;
    PondRecord r;
    in >> time >> date >> r.qIn >> r.qOut >> r.depth >> r.seepage >> r.precipitation >>
        r.evaporation;
    if (in.fail()) throw std::runtime_error("unreadable pond record: " + line);
    return r;
}

TEST(MarelaPondRun, RecordsCarryTheWeatherOfEachDayAndTheLevelStays) {
    RunFolder folder;
    const auto fixtures =
        std::filesystem::path(LIMNEX_TEST_DATA) / "hydrology" / "fixtures" / "marela";
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
        std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
    }
    const auto result = folder.run({"pond.lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("pond.ERR");
    EXPECT_FALSE(folder.exists("pond.ERR"));
    ASSERT_TRUE(folder.exists("pond.hyd"));

    std::istringstream hyd(folder.read("pond.hyd"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(hyd, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u + 49u);  // one header line, the start and 48 hours
    EXPECT_EQ(lines[0],
              "*  Time   Date                   Qbou(0)    QBou(1)      DepWat   "
              "FlwWatSpg    FlvLiqPrc   FlvLiqEvp");

    // The weather file's millimetres a day as fluxes in m.s-1: 3.6 and 1.2 mm on the first
    // day, 8.64 and 0.432 mm on the second.
    const double precipitation[] = {3.6e-3 / 86400, 8.64e-3 / 86400};
    const double evaporation[] = {1.2e-3 / 86400, 0.432e-3 / 86400};
    // CofRatSpgInp 0.0864 d-1 is 1e-6 s-1, over 0.8 m depth less DepWatSpgMin 0.5 m.
    const double seepage = 1e-6 * (0.8 - 0.5);
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const PondRecord r = parseRecord(lines[k]);
        // Without loading files the pond neither fills nor drains, and has no outflow.
        EXPECT_EQ(r.depth, 0.8) << lines[k];
        EXPECT_EQ(r.qIn, 0.0) << lines[k];
        EXPECT_EQ(r.qOut, 0.0) << lines[k];
        // A record carries the seepage of the step before it (none before the first step).
        EXPECT_NEAR(r.seepage, k <= 2 ? 0.0 : seepage, 1e-4 * seepage) << lines[k];
        if (k == 1) continue;  // the initial record precedes the first weather record
        // Record k closes the hour that starts k - 2 hours after the start.
        const std::size_t day = (k - 2) / 24;
        EXPECT_NEAR(r.precipitation, precipitation[day], 1e-3 * precipitation[day]) << lines[k];
        EXPECT_NEAR(r.evaporation, evaporation[day], 1e-3 * evaporation[day]) << lines[k];
    }
}

}  // namespace
}  // namespace limnex::e2e
