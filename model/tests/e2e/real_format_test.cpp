// RealFormat f10.3, which the model's own message offers: a mass of 1e7 g does not fit its
// ten columns. The output file writes it in the columns it needs instead of asterisks, and
// every value reads back as the run computed it (to the format's three decimals).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "e2e_balance.h"
#include "e2e_run.h"

namespace limnex::e2e {
namespace {

// The drift-only example as a ditch of 1000 m, 3 m deep, starting at 1000 g.m-3: some 1e7 g
// in the water layer.
std::string bigMassInput(const std::string& realFormat) {
    std::string text = RunFolder::example("example.lmx");
    text = withRecord(text, "RealFormat", realFormat);
    text = withRecord(text, "ConSysWatIni", "1000 ConSysWatIni (g.m-3)");
    text = withRecord(text, "DepWat", "3 DepWat (m)");
    const std::string table = "100   4       1.0        1.0           0.3           0.1\n";
    text.replace(text.find(table), table.size(),
                 "1000  4       1.0        1.0           0.3           0.1\n");
    const std::string last = "print_TemWat\n";
    text.insert(text.find(last) + last.size(),
                "Yes print_AmaWatLay\nYes print_ConLiqWatLay\nYes print_AmaSed\n");
    return text;
}

struct FormatRun {
    RunFolder folder;
    RunResult result;
    explicit FormatRun(const std::string& realFormat) {
        folder.write("example.lmx", bigMassInput(realFormat));
        folder.write("Westland.met", RunFolder::example("Westland.met"));
        result = folder.run({"example.lmx"}, 120);
    }
};

TEST(RealFormatTooNarrow, WritesEveryValueInTheColumnsItNeeds) {
    FormatRun narrow("f10.3");
    FormatRun full("e24.15");
    for (FormatRun* run : {&narrow, &full})
        ASSERT_TRUE(run->folder.exists("limnex.ok"))
            << run->result.output << run->folder.read("example.ERR");
    for (const std::string& line : narrow.folder.lines("example.out"))
        EXPECT_EQ(line.find("**"), std::string::npos) << line;
    auto shown = outValues(narrow.folder, "example.out", "Sub");
    auto exact = outValues(full.folder, "example.out", "Sub");
    ASSERT_FALSE(shown["AmaWatLay"].empty());
    EXPECT_GT(exact["AmaWatLay"].front(), 1e7);  // more than the ten columns hold
    for (const char* name : {"AmaWatLay", "ConLiqWatLay", "AmaSed"}) {
        ASSERT_EQ(shown[name].size(), exact[name].size()) << name;
        for (std::size_t k = 0; k < exact[name].size(); ++k)
            EXPECT_NEAR(shown[name][k], exact[name][k], 0.0005 + 1e-12 * exact[name][k])
                << name << " " << k;
    }
}

}  // namespace
}  // namespace limnex::e2e
