// Water that flows in at the downstream end of a water course comes in clean: the scheme
// gives it no advective term, and the balance books no mass across that end while it does.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

// Drainage of the upstream area, hourly from 01-Jan-2000-01h00 to 05-Jan-2000-00h00: the same
// substance every hour, water in every hour but the first and 03-Jan-2000-04h00 to 07h00.
std::string drainage() {
    std::string text =
        "* Drainage of the upstream area\n*   Compound : Sub\n#NumApp  0\n* No  Date  Mass\n";
    for (int hour = 1; hour <= 96; ++hour) {
        const bool dry = hour == 1 || (hour >= 52 && hour <= 55);
        char line[64];
        std::snprintf(line, sizeof line, "%02d-Jan-2000-%02dh00 %s 0.000371259\n", 1 + hour / 24,
                      hour % 24, dry ? "0" : "2.04272");
        text += line;
    }
    return text;
}

const char* const kWeather =
    "* Daily weather\n"
    "Westland 1999 12 31 1659.4 1.1 0.96 0.90 11.3 101.3 0.0 0.7\n"
    "Westland 2000 1 1 15450.2 -5.1 0.79 0.06 9.6 101.3 0.0 1.6\n"
    "Westland 2000 1 2 1129.5 -2.1 0.71 0.57 12.8 101.3 19.9 1.0\n"
    "Westland 2000 1 3 4481.9 -3.6 0.71 0.19 4.5 101.3 0.0 0.7\n"
    "Westland 2000 1 4 15844.5 -4.4 0.89 0.95 6.3 101.3 4.3 0.3\n"
    "Westland 2000 1 5 17477.2 -0.1 0.50 0.30 7.6 101.3 0.0 0.8\n";

TEST(DownstreamInflow, BringsNoMassAndTheBalanceCloses) {
    RunFolder folder;
    folder.write("Westland.met", kWeather);
    folder.write("zentro_rising_channel.m2l", drainage());
    folder.write("run1.lmx", RunFolder::fixture("zentro_rising_channel.lmx"));
    const RunResult result = folder.run({"run1.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("run1.ERR");
    const std::string warnings = folder.exists("run1.WRN") ? folder.read("run1.WRN") : "";
    EXPECT_EQ(warnings.find("Mass balance error"), std::string::npos) << warnings;

    // The hours the drainage starts (again), the water flows in at the downstream end while it
    // still flows down from the first segment.
    std::vector<std::vector<double>> discharges;
    for (const std::string& line : folder.lines("run1.out")) {
        std::istringstream words(line);
        std::string time, date, label;
        words >> time >> date >> label;
        if (line.empty() || line[0] == '*' || label != "QBou") continue;
        discharges.emplace_back();
        for (double q = 0.0; words >> q;) discharges.back().push_back(q);
    }
    int inflowHours = 0;
    for (const auto& q : discharges) {
        ASSERT_EQ(q.size(), 50u);  // boundaries 1 to 50
        if (q.front() > 0.0 && q.back() < 0.0) ++inflowHours;
    }
    EXPECT_GE(inflowHours, 1);

    // Nothing crosses the downstream end inwards: the water that comes in there is clean.
    auto values = outValues(folder, "run1.out", "Sub");
    ASSERT_EQ(values["AmaDwnWatLay"].size(), 96u);  // one an hour
    for (double mass : values["AmaDwnWatLay"]) EXPECT_LE(mass, 0.0);
}

}  // namespace
}  // namespace limnex::e2e
