// Hydrology-only run of a Marela pond fed by the soil leaching model's drainage: the pond's
// depth and seepage follow the loading file.
#include <gtest/gtest.h>

#include <sstream>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

TEST(MarelaKorvaRun, PondDepthAndSeepageFollowTheDrainageOfTheLoadingFile) {
    RunFolder folder;
    const auto fixtures =
        std::filesystem::path(LIMNEX_TEST_DATA) / "loadings" / "fixtures" / "marela";
    for (const auto& entry : std::filesystem::directory_iterator(fixtures))
        std::filesystem::copy_file(entry.path(), folder.path() / entry.path().filename());
    const auto result = folder.run({"pond.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("pond.ERR");
    const auto lines = folder.lines("pond.hyd");
    ASSERT_EQ(lines.size(), 1u + 49u);

    // The pond balance by hand, per hour of 3600 s: a pond of 1000 m2 (50 m x 20 m, vertical
    // banks) takes 0.0864 m.d-1 (1e-6 m.s-1) of drainage from 1000 m2 of field in hours 1 to 6
    // and none after; rain 3.6 and evaporation 1.2 mm.d-1; seepage 1e-6 s-1 x (depth - 0.5 m)
    // through a wetted perimeter of 20.2 m per 20 m of surface, taken at the depth before the
    // hour:
    //   depth += 3600 (1e-6 + (3.6 - 1.2) 1e-3 / 86400 - seepage 20.2 / 20)
    const double depth[] = {0.8037,   0.806296, 0.808882, 0.811459,
                            0.814026, 0.816585, 0.815534, 0.814486};
    const double seepage[] = {0.0,         3.0370e-07,  3.06296e-07, 3.08882e-07,
                              3.11459e-07, 3.14026e-07, 3.16585e-07, 3.15534e-07};
    for (std::size_t k = 0; k < 8; ++k) {
        std::istringstream in(lines[2 + k]);
        std::string time, date;
        double q0 = 0, q1 = 0, d = 0, s = 0;
        in >> time >> date >> q0 >> q1 >> d >> s;
        EXPECT_NEAR(d, depth[k], 6e-5) << lines[2 + k];
        EXPECT_NEAR(s, seepage[k], 2e-3 * seepage[k]) << lines[2 + k];
    }
}

}  // namespace
}  // namespace limnex::e2e
