// Whole runs of a Marela pond that takes the drainage of a field far larger than itself: it has
// no outlet, so its water rises beyond any depth the hydrology file holds. The hydrology phase
// stops at the hour the depth leaves that range, naming the inputs that fill the pond, and
// leaves no hydrology file; a pond that stays within it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {
namespace {

// The pond loading fixture (drainage of 0.0864 m.d-1 = 1e-6 m.s-1 in hours 1 to 6, rain 3.6
// and evaporation 1.2 mm.d-1) on a pond of 10 m x 1 m with vertical banks and no seepage.
std::string pondInput(const std::string& optHyd, const std::string& area) {
    std::string text = RunFolder::fixture("../../loadings/fixtures/marela/pond.lmx");
    text = withRecord(text, "OptHyd", optHyd);
    const auto replace = [&](const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    replace("0.1              AreaSurPndInp", area + " AreaSurPndInp");
    replace("0.0864           CofRatSpgInp", "0 CofRatSpgInp");
    replace("50    1       20.0       0.0           0.1", "10 1 1.0 0.0 0.1");
    return text;
}

struct FillCase {
    const char* name;
    const char* optHyd;
    const char* area;  // AreaSurPndInp (ha)
    bool stops;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class MarelaPondFill : public ::testing::TestWithParam<FillCase> {};

// Each hour of drainage raises the pond by 3600 s x area x 1e-6 m.s-1 / 10 m2: 360 m from
// 100 ha, 144 m from 40 ha; rain less evaporation adds 1e-4 m an hour. From 0.8 m the pond of
// 100 ha stands 1080.8 m deep at 03h00 (written 1081.), the first record beyond 1000 m; the
// pond of 40 ha reaches 864.8 m at 06h00 and stays there.
TEST_P(MarelaPondFill, StopsWhereTheDepthIsComputed) {
    const FillCase& c = GetParam();
    RunFolder folder;
    const auto fixtures =
        std::filesystem::path(LIMNEX_TEST_DATA) / "loadings" / "fixtures" / "marela";
    for (const char* file : {"pond_1.k2l", "Pondside.met"})
        std::filesystem::copy_file(fixtures / file, folder.path() / file);
    folder.write("pond.lmx", pondInput(c.optHyd, c.area));
    const RunResult result = folder.run({"pond.lmx"});
    if (!c.stops) {
        EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("pond.ERR");
        const auto lines = folder.lines("pond.hyd");
        ASSERT_EQ(lines.size(), 1u + 49u);
        EXPECT_NE(lines.back().find("  864.8  "), std::string::npos) << lines.back();
        return;
    }
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_FALSE(folder.exists("pond.hyd"));
    EXPECT_EQ(folder.lines("pond.ERR"),
              (std::vector<std::string>{
                  "The hydrology of 01-Jan-2000-03h00 cannot be stored in file pond.hyd: Water "
                  "depth must be 0 to 1000 (m); it is 1081.0",
                  "The pond has no outlet: it takes the drainage of AreaSurPndInp 100 ha (file "
                  "pond_1.k2l) and QBasPndInp 0 m3.d-1, and loses water only by evaporation and "
                  "by seepage (CofRatSpgInp 0 d-1 above DepWatSpgMin 0.5 m)",
                  "Its water rises on the pond of table WaterBody (Len 10 m, WidWatSys 1 m, "
                  "SloSidWatSys 0): give the pond its true size there, or AreaSurPndInp an area "
                  "whose drainage it can hold; DepPnd (1 m) does not limit the depth"}));
}

INSTANTIATE_TEST_SUITE_P(Korva, MarelaPondFill,
                         ::testing::Values(FillCase{"HydrologyOnly", "Only", "100", true},
                                           FillCase{"WholeRun", "OnLine", "100", true},
                                           FillCase{"WithinTheFile", "Only", "40", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace limnex::e2e
