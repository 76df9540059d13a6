// Hydrology-only runs of the greenhouse chain: the upstream discharge comes from the SOBEK
// discharge file and the greenhouse's point source from its loading file.
#include <gtest/gtest.h>

#include <sstream>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(LIMNEX_TEST_DATA) / "loadings" / "fixtures" / "greenhouse";

struct GreenhouseRun {
    GreenhouseRun() {
        for (const auto& entry : std::filesystem::directory_iterator(kFixtures))
            std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
    }
    std::vector<std::string> lines(const std::string& name) const { return folder.lines(name); }
    RunFolder folder;
};

TEST(GreenhouseRun, WeirInflowIsTheDischargeFilePlusTheGreenhousePointSource) {
    GreenhouseRun run;
    const auto result = run.folder.run({"gh.lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    ASSERT_TRUE(run.folder.exists("limnex.ok")) << result.output << run.folder.read("gh.ERR");
    const auto hyd = run.lines("gh.hyd");
    ASSERT_EQ(hyd.size(), 2u + 49u);  // header, the start and 48 hours
    for (std::size_t k = 1; k <= 48; ++k) {
        std::istringstream in(hyd[2 + k]);
        std::string time, date;
        double qUps = 0;
        in >> time >> date >> qUps;
        // Hour k: the discharge file gives 0.05 + 0.001 k m3.s-1; the greenhouse discharges
        // 3.6 (odd hours) or 7.2 (even hours) mm.h-1 from 1 ha.
        const double greenhouse = 1e4 * (k % 2 ? 0.0036 : 0.0072) / 3600.0;
        EXPECT_NEAR(qUps, 0.05 + 0.001 * static_cast<double>(k) + greenhouse, 1e-6) << hyd[2 + k];
    }
}

TEST(GreenhouseRun, DischargeFileShorterThanThePeriodStopsTheRunWhenItIsOpened) {
    GreenhouseRun run;
    const auto s2l = run.lines("Westland_C.s2l");
    std::string shortFile;
    for (std::size_t k = 0; k < 2 + 30; ++k) shortFile += s2l[k] + "\n";  // 30 hours only
    run.folder.write("Westland_C.s2l", shortFile);
    const auto result = run.folder.run({"gh.lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_FALSE(run.folder.exists("limnex.ok"));
    EXPECT_EQ(run.folder.read("gh.ERR"),
              "Error end of simulation period not in file Westland_C.s2l\n"
              "The run reads one record per step: it needs 48 records from its start, the file "
              "holds 30\n");
    // Before the first phase: no step of the hydrology was taken.
    EXPECT_EQ(result.output.find("simulated"), std::string::npos) << result.output;
}

TEST(GreenhouseRun, NonNumericWaterFluxIsFatalWithTheFileAndLine) {
    GreenhouseRun run;
    auto q2l = run.lines("gh.q2l");
    q2l[4 + 2] = "  0.1250  01-Jan-2000-03h00  0.00x6  0.000300";
    std::string text;
    for (const auto& line : q2l) text += line + "\n";
    run.folder.write("gh.q2l", text);
    run.folder.run({"gh.lmx"});
    EXPECT_FALSE(run.folder.exists("limnex.ok"));
    // 01-Jan-2000 03:00 is day 36524.125 on the model's scale (written as 36524.12, the
    // half rounded to even as the Fortran runtime does).
    EXPECT_EQ(run.folder.read("gh.ERR"),
              "Fatal while reading q2l record\nThe error occurred at Tim = 36524.12\n"
              "File gh.q2l, line 7: 0.1250  01-Jan-2000-03h00  0.00x6  0.000300\n");
}

TEST(GreenhouseRun, MissingDischargeFileIsNamed) {
    GreenhouseRun run;
    std::filesystem::remove(run.folder.path() / "Westland_C.s2l");
    run.folder.run({"gh.lmx"});
    EXPECT_EQ(run.folder.read("gh.ERR"), "Cannot find file Westland_C.s2l with status old\n");
}

TEST(GreenhouseRun, DischargeFileNameWithAFolderIsRefused) {
    GreenhouseRun run;
    run.folder.write("gh.lmx", withRecord(run.folder.read("gh.lmx"), "FilSOBEK", "../Westland_C"));
    run.folder.run({"gh.lmx"});
    EXPECT_FALSE(run.folder.exists("limnex.ok"));
    EXPECT_EQ(run.folder.read("gh.ERR"),
              "Illegal file name in FilSOBEK: ../Westland_C\n"
              "The name may not hold a folder separator or ..\n");
}

}  // namespace
}  // namespace limnex::e2e
