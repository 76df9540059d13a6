// A day of the greenhouse example's weather without radiation (-99.9), through a real run:
// the water-temperature phase takes the computed radiation of that day, the mean over the day
// with the day's own cloud cover, for every hour of it, and never a value below zero.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace limnex::e2e {
namespace {

// The radiation column (word 5) of the temperature records dated on the given day.
std::vector<double> radiationOn(const RunFolder& folder, const std::string& day) {
    std::vector<double> values;
    for (const std::string& line : folder.lines("greenhouse.tem")) {
        std::istringstream words(line);
        std::string time, date, temperature, depth;
        double radiation = 0.0;
        if (words >> time >> date >> temperature >> depth >> radiation && date.rfind(day, 0) == 0 &&
            date != day)
            values.push_back(radiation);
    }
    return values;
}

TEST(MissingRadiation, TheDayTakesTheMeanOfItsOwnDay) {
    RunFolder folder;
    for (const char* name : {"Westland_C.s2l", "greenhouse.q2l"})
        folder.write(name, RunFolder::example(name));
    std::string met = RunFolder::example("Westland.met");
    const std::string day15 = "Westland 2000 1 15 2800 ";
    met.replace(met.find(day15), day15.size(), "Westland 2000 1 15 -99.9 ");
    folder.write("Westland.met", met);
    std::string input = RunFolder::example("greenhouse.lmx");
    input.replace(input.find("1                TimZone"), 0,
                  "1000 FacWatTur1 (W.m-2)\n-50 FacWatTur2 (W.m-2)\n-0.65 FacCldB1 (-)\n"
                  "2 FacCldB2 (-)\n");
    folder.write("greenhouse.lmx", input);
    const RunResult result = folder.run({"greenhouse.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
    // The hours 1 to 23 of 15 January (midnight ends the day under the next day's date), at
    // 52 N, 4.3 E, zone 1, cloud cover 0.6: 36.275662986 W.m-2, worked out by
    // model/tests/tools/expected_radiation.py (case WinterDayAt52North), as f12.4 writes it.
    const std::vector<double> hours = radiationOn(folder, "15-Jan-2000-");
    ASSERT_EQ(hours.size(), 23u);
    for (const double value : hours) EXPECT_DOUBLE_EQ(value, 36.2757);
    // The day before keeps its measured radiation, 2780 kJ.m-2.
    const std::vector<double> dayBefore = radiationOn(folder, "14-Jan-2000-");
    ASSERT_EQ(dayBefore.size(), 23u);
    for (const double value : dayBefore) EXPECT_NEAR(value, 2780e3 / 86400.0, 5e-5);
}

}  // namespace
}  // namespace limnex::e2e
