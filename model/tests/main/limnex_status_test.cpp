// Profile rows of the substance phase, written when the event handler asks for them.
#include <gtest/gtest.h>

#include <sstream>

#include "hydrology/hydr.h"
#include "in_process_run.h"
#include "loadings/event.h"
#include "waterbody/watlay.h"
#include "weather/meteo.h"

namespace limnex {
namespace {

std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (line.find(part) != std::string::npos) lines.push_back(line);
    }
    return lines;
}

TEST(Profiles, RowsPerSegmentAndPerOutputSegmentAndLayerWrittenOnce) {
    testing::InProcessRun model(e2e::RunFolder::fixture("minimal.lmx"));
    // The event handler is not built yet: ask for the profiles as an event of the first
    // shell step would.
    bool asked = false;
    model.run.SETCALLRECORDER([&](std::string_view name) {
        if (!asked && name == "LIMNEX.GETCOMPOUNDSTATUS(2)") {
            asked = true;
            model.run.modules().eventHandler->FLGEVTPRN = true;
        }
    });
    ASSERT_EQ(model.start(), "");
    EXPECT_FALSE(model.run.modules().eventHandler->FLGEVTPRN);
    const auto out = model.folder.read("run1.out");

    // Along the water course: 4 segments of 25 m, depth 0.3 m, the water temperature and
    // the dissolved concentration. Asked for in the first hourly step, they are written at
    // the day's print time, stamped with the middle of that day and dated with its hour in
    // 18 columns, as the rows of the output variables are.
    const auto x = linesWith(out, "XProfile_Sub");
    ASSERT_EQ(x.size(), 4u) << out;
    const std::string first =
        "    0.500  01-Jan-2000-12h00       XProfile_Sub   0.1250E+02  0.3000E+00";
    const std::string last =
        "    0.500  01-Jan-2000-12h00       XProfile_Sub   0.8750E+02  0.3000E+00";
    EXPECT_EQ(x[0].substr(0, first.size()), first);
    EXPECT_EQ(x[3].substr(0, last.size()), last);
    ASSERT_EQ(x[0].size(), first.size() + 24);
    EXPECT_EQ(x[0].substr(first.size() + 12), "  0.0000E+00");

    // Down the sediment: every output segment (all 4) and every layer (4).
    const auto z = linesWith(out, "ZProfile_Sub");
    ASSERT_EQ(z.size(), 16u);
    EXPECT_EQ(z[0],
              "    0.500  01-Jan-2000-12h00       ZProfile_Sub   1  -0.2500E-02  0.6739E+00"
              "  0.0000E+00  0.0000E+00");
    EXPECT_EQ(z[15].substr(0, 52), "    0.500  01-Jan-2000-12h00       ZProfile_Sub   4 ");
}

// Hourly steps, a print a day and five profile dates: the event handler raises its flag in
// every step of the day that ends at a profile date, and each date's profiles are written
// once, at its print time, stamped with the middle of that day (time from the start, date
// and hour).
TEST(Profiles, EachDateIsWrittenOnceAtItsPrintTime) {
    std::string input =
        testing::withValue(e2e::RunFolder::fixture("minimal.lmx"), "TimEnd", "06-Jan-2000");
    const std::string emptyTable = "table HorizontalProfiles\nend_table\n";
    const auto at = input.find(emptyTable);
    ASSERT_NE(at, std::string::npos);
    input.replace(at, emptyTable.size(),
                  "table HorizontalProfiles\n02-Jan-2000\n03-Jan-2000\n04-Jan-2000\n"
                  "06-Jan-2000\n07-Jan-2000\nend_table\n");
    testing::InProcessRun model(input);
    std::string met = "Westland 1999 12 31 2500 4.0 0.85 0.6 3.5 101.3 1.2 0.3\n";
    for (int day = 1; day <= 7; ++day)
        met += "Westland 2000 1 " + std::to_string(day) + " 2600 5.0 0.84 0.6 3.8 101.3 1.2 0.3\n";
    model.folder.write("Westland.met", met);
    ASSERT_EQ(model.start(), "");
    const auto out = model.folder.read("run1.out");

    // The print times 02, 03, 04, 06 and 07 January at 0:00: the middle of the day before.
    const std::vector<std::string> stamps = {
        "    0.500  01-Jan-2000-12h00 ", "    1.500  02-Jan-2000-12h00 ",
        "    2.500  03-Jan-2000-12h00 ", "    4.500  05-Jan-2000-12h00 ",
        "    5.500  06-Jan-2000-12h00 "};
    const auto x = linesWith(out, "XProfile_Sub");
    const auto z = linesWith(out, "ZProfile_Sub");
    ASSERT_EQ(x.size(), 5u * 4u) << out;
    ASSERT_EQ(z.size(), 5u * 16u) << out;
    for (std::size_t block = 0; block < stamps.size(); ++block) {
        SCOPED_TRACE(stamps[block]);
        for (std::size_t row = 0; row < 4; ++row)
            EXPECT_EQ(x[4 * block + row].substr(0, 29), stamps[block]);
        for (std::size_t row = 0; row < 16; ++row)
            EXPECT_EQ(z[16 * block + row].substr(0, 29), stamps[block]);
    }
    EXPECT_FALSE(model.run.modules().eventHandler->FLGEVTPRN);
}

}  // namespace
}  // namespace limnex

namespace limnex {
namespace {

// Marela's hydrology takes the weather's precipitation and evaporation in every segment.
TEST(WeatherFluxes, CopiedIntoEverySegment) {
    testing::InProcessRun model(e2e::RunFolder::fixture("minimal.lmx"));
    ASSERT_EQ(model.start(), "");
    auto& modules = model.run.modules();
    const double precipitation = modules.meteo->FLVLIQPRC();
    const double evaporation = modules.meteo->FLVLIQEVP();
    ASSERT_DOUBLE_EQ(precipitation, 1.2e-3 / 86400.0);
    ASSERT_DOUBLE_EQ(evaporation, 0.3e-3 / 86400.0);
    model.run.SETFLVWATLAYPRCLOC();
    model.run.SETFLVWATLAYEVPLOC();
    for (int s = 1; s <= modules.waterLayer->GETNUMSEG(); ++s) {
        EXPECT_EQ(modules.hydrology->FLVWATLAYPRC(s), precipitation) << s;
        EXPECT_EQ(modules.hydrology->FLVWATLAYEVP(s), evaporation) << s;
    }
}

}  // namespace
}  // namespace limnex

namespace limnex {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A temperature variable switched off is reached once, to read its switch, and never again;
// one switched on prints at every print time.
TEST(StatusPrint, TemperatureRowsFollowTheirSwitch) {
    auto input = e2e::withRecord(e2e::RunFolder::fixture("minimal.lmx"), "OptDelTimPrn", "Hour");
    input = e2e::withRecord(input, "TimEnd", "02-Jan-2000");
    input += "No               print_FleRadShoUpw\nYes              print_TemWat\n";
    testing::InProcessRun model(input);
    ASSERT_EQ(model.start(), "");
    const auto log = model.folder.read("run1.log");
    EXPECT_EQ(count(log, "print_FleRadShoUpw"), 1u) << log;
    const auto out = model.folder.read("run1.out");
    EXPECT_EQ(count(out, "FleRadShoUpw"), 0u);
    // 48 hourly prints over two days (the print at the start writes only the unit line).
    std::size_t values = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("*", 0) != 0 && line.find(" TemWat ") != std::string::npos) ++values;
    EXPECT_EQ(values, 48u) << out;
}

}  // namespace
}  // namespace limnex
