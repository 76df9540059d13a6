#include <gtest/gtest.h>

#include "props_fixture.h"
#include "tests/main/in_process_run.h"

namespace limnex::test {
namespace {

// The result lines written after offset, without the note on cumulative printing.
std::vector<std::string> outLines(PropsRun& run, std::size_t offset = 0) {
    std::vector<std::string> lines;
    std::istringstream in(run.out().substr(offset));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("* Option PrintCumulatives", 0) != 0) lines.push_back(line);
    return lines;
}

// The temperature-only run of the fixture over two days with daily weather and a print at the
// end of each day. The whole program runs in-process: its own hydrology and temperature phases
// step the weather hourly, as in every run.
class WeatherRun {
  public:
    explicit WeatherRun(const std::string& printCumulatives) : model(input(printCumulatives)) {
        model.folder.write("Bilt.met",
                           "Bilt 2000 1 1 0 7 0.8 0.5 1 101.3 8.64 0\n"
                           "Bilt 2000 1 2 0 17 0.8 0.5 1 101.3 17.28 0\n"
                           "Bilt 2000 1 3 0 10 0.8 0.5 1 101.3 0 0\n");
        const std::string stop = model.start();
        EXPECT_EQ(stop, "");
    }
    // The result lines of the weather quantities.
    std::vector<std::string> weatherLines() const {
        std::vector<std::string> lines;
        std::istringstream in(out());
        for (std::string line; std::getline(in, line);)
            if (line.find("FlvLiqPrc") != std::string::npos ||
                line.find("TemAirRef") != std::string::npos)
                lines.push_back(line);
        return lines;
    }
    std::string out() const { return model.folder.read("run1.out"); }

  private:
    static std::string input(const std::string& printCumulatives) {
        std::string text = readFile(std::filesystem::path(LIMNEX_TEST_DATA) / "properties" /
                                    "fixtures" / "opttem.lmx");
        for (const auto& [keyword, value] : std::vector<std::pair<std::string, std::string>>{
                 {"OptMetInp", "Daily"},
                 {"TimEnd", "03-Jan-2000"},
                 {"OptDelTimPrn", "Day"},
                 {"RealFormat", "f10.3"},
                 {"MetLvlObs", "10"},
                 {"PrintCumulatives", printCumulatives},
                 {"print_TemWat", "No"},
                 {"print_FleRadShoUpw", "No"}})
            text = testing::withValue(text, keyword, value);
        return text + "Yes print_FlvLiqPrc\nYes print_TemAirRef\nNo print_FraCldCov\n";
    }
    mutable testing::InProcessRun model;
};

TEST(WeatherOutput, IntervalMeansOfFluxesAndMeansOfStates) {
    WeatherRun run("No");
    const std::vector<std::string> l = run.weatherLines();
    ASSERT_EQ(l.size(), 12u) << run.out();
    EXPECT_EQ(l[0], "* Unit for FlvLiqPrc is (m3.m-2.d-1)");
    // First print: the current flux; printed per day.
    EXPECT_EQ(l[1], "    0.500  01-Jan-2000-12h00 FlvLiqPrc      0.009");
    EXPECT_EQ(l[2], "* Unit for TemAirRef is (K)");
    EXPECT_EQ(l[3], "    0.500  01-Jan-2000-12h00 TemAirRef    280.150");
    // Later prints: the mean flux of the day, the mean of the temperatures at the two print
    // moments (7 and 17 C, then 17 and 10 C).
    EXPECT_EQ(l[5], "    1.500  02-Jan-2000-12h00 FlvLiqPrc      0.017");
    EXPECT_EQ(l[7], "    1.500  02-Jan-2000-12h00 TemAirRef    285.150");
    EXPECT_EQ(l[9], "    2.500  03-Jan-2000-12h00 FlvLiqPrc      0.000");
    EXPECT_EQ(l[11], "    2.500  03-Jan-2000-12h00 TemAirRef    286.650");
    EXPECT_EQ(run.out().find("FraCldCov"), std::string::npos);
}

TEST(WeatherOutput, CumulativeFluxesStartAtZero) {
    WeatherRun run("Yes");
    const std::string out = run.out();
    EXPECT_NE(out.find("* Unit for FlvLiqPrc is (m3.m-2)\n    0.500  01-Jan-2000-12h00 "
                       "FlvLiqPrc      0.000\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("    1.500  02-Jan-2000-12h00 FlvLiqPrc      0.026\n"), std::string::npos)
        << out;
}

TEST(CompoundOutput, RowsPerCompoundAndOutputSegment) {
    PropsRun run("table compounds\nSUB\nMET\nend_table\ne12.4 RealFormat\nAll OutputDepths\n" +
                 waterBodyInput() +
                 "01-Jan-2000 TimStart\n03-Jan-2000 TimEnd\nDay OptDelTimPrn\n"
                 "DaysFromSta DateFormat\nNo PrintCumulatives\nAll OptOutputDistances\n"
                 "Yes print_ConX\nYes print_AmaX\nYes print_ConSed\n");
    run.shell.RDTIMERS();
    run.compounds.GETCOMPOUNDLIST();
    run.buildWaterBody();
    run.waterLayer.GETOUTDIS();
    run.sediment.GETOUTROWS();
    const std::size_t offset = run.out().size();  // after the position lines of the output
    COMPOUNDS& c = run.compounds;
    WATERLAYERCOMPOUNDPROPERTY w;
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(w);
    c.SETWATERLAYERCOMPOUNDPROPERTY(w, 2, 1, 1.5);
    c.SETWATERLAYERCOMPOUNDPROPERTY(w, 3, 2, 1e-60);
    COMPOUNDPROPERTY a;
    c.CREATECOMPOUNDPROPERTY(a);
    c.SETCOMPOUNDPROPERTY(a, 2, 7.0);
    PrintSwitch sw = PrintSwitch::NotRead;
    const double start = run.shell.TIMSTART();
    // At the start only the current-value rows of the per-segment family are written.
    c.PRINTCOMPOUNDPROPERTY(start, a, "AmaX", sw, "(g)", "(g)", "Cur");
    EXPECT_EQ(sw, PrintSwitch::Yes);
    c.PRINTWATERLAYERCOMPOUNDPROPERTY(start, w, "ConX", sw, "(g.m-3)", "(g.m-3)", "Cur");
    c.PRINTCOMPOUNDPROPERTY(start + 1.0, a, "AmaX", sw, "(g)", "(g)");
    SEDIMENTWATLAYCOMPOUNDPROPERTY s;
    c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(s);
    c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(s, 4, 3, 2, 2.5);
    c.PRINTSEDIMENTWATLAYCOMPOUNDPROPERTY(start + 1.0, s, "ConSed", sw, "(g.m-3)", "(g.m-3)");
    const std::vector<std::string> l = outLines(run, offset);
    std::string all;
    for (const auto& x : l) all += x + "\n";
    ASSERT_EQ(l.size(), 13u) << all;
    EXPECT_EQ(l[0], "* Unit for AmaX is (g)");
    EXPECT_EQ(l[1], "* Unit for ConX is (g.m-3)");
    EXPECT_EQ(l[2],
              "    0.000  01-Jan-2000       ConX_SUB    0.0000E+00   0.1500E+01   0.0000E+00");
    // 1e-60 is written as 0.
    EXPECT_EQ(l[3],
              "    0.000  01-Jan-2000       ConX_MET    0.0000E+00   0.0000E+00   0.0000E+00");
    EXPECT_EQ(l[4], "    0.500  01-Jan-2000-12h00 AmaX_SUB   0.0000E+00");
    EXPECT_EQ(l[5], "    0.500  01-Jan-2000-12h00 AmaX_MET   0.7000E+01");
    EXPECT_EQ(l[6], "* Unit for ConSed is (g.m-3)");
    // Compound 1 for segments 1, 2, 3, then compound 2; the four layers of each segment.
    EXPECT_EQ(l[7].substr(0, 40), "    0.500  01-Jan-2000-12h00 ConSed_SUB ");
    EXPECT_EQ(l[12].substr(0, 45), "    0.500  01-Jan-2000-12h00 ConSed_MET    3 ");
    EXPECT_EQ(l[12].substr(45), "   0.0000E+00   0.0000E+00   0.0000E+00   0.2500E+01");
}

}  // namespace
}  // namespace limnex::test
