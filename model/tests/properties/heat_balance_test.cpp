// The heat balance of the water layer and the sun's position, checked against numbers worked
// out from the formulas by model/tests/tools/expected_heat_balance.py (not from what the code
// prints): every flux term of one hour of weather and the temperature it moves the water to.
#include <gtest/gtest.h>

#include <cmath>

#include "props_fixture.h"

namespace limnex::test {
namespace {

// Relative tolerance: the script and the model evaluate the same formulas in double precision.
void expectClose(double actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, 1e-9 * std::fabs(expected) + 1e-12) << what;
}

// A night hour: no sun, no rain.
std::string nightRecord(int month, int day, int hour) {
    return "Cabauw 2000 " + std::to_string(month) + " " + std::to_string(day) + " " +
           std::to_string(hour) + " 0 14.0 0.9 0.8 2.0 101.2 0 0\n";
}

// Hourly weather of 15 June 2000 (the record before hour 1 first); hour 11 is the sunny,
// showery hour the balance is checked on.
std::string juneDay() {
    std::string met = "* hourly weather\n" + nightRecord(6, 14, 24);
    for (int hour = 1; hour <= 24; ++hour) {
        met += hour == 11 ? "Cabauw 2000 6 15 11 2700 21.4 0.58 0.35 4.1 101.2 0.8 0.35\n"
                          : nightRecord(6, 15, hour);
    }
    return met + nightRecord(6, 16, 1);
}

// The eight fluxes, with their print routines.
const struct {
    const char* name;
    void (TEMPERATURE::*print)();
} FluxPrints[] = {
    {"FleRadShoDowSed", &TEMPERATURE::PRINTFLERADSHODOWSED},
    {"FleRadShoUpw", &TEMPERATURE::PRINTFLERADSHOUPW},
    {"FleRadLonDow", &TEMPERATURE::PRINTFLERADLONDOW},
    {"FleRadLonUpw", &TEMPERATURE::PRINTFLERADLONUPW},
    {"SensHeaFlxAirWat", &TEMPERATURE::PRINTSENSHEAFLXAIRWAT},
    {"VapHeaFlxAirWat", &TEMPERATURE::PRINTVAPHEAFLXAIRWAT},
    {"SensHeaFlxWatSed", &TEMPERATURE::PRINTSENSHEAFLXWATSED},
    {"HeaFlxPrc", &TEMPERATURE::PRINTHEAFLXPRC},
};

const std::string printAll = [] {
    std::string records;
    for (const auto& f : FluxPrints) records += std::string("Yes print_") + f.name + "\n";
    return records;
}();

std::string heatInput(const std::string& optMetInp, const std::string& temWatIni) {
    return waterBodyInput() + "Constant OptFloWat\nCabauw MeteoStation\n" + optMetInp +
           " OptMetInp\n15-Jun-2000 TimStart\n15-Jun-2000 TimEnd\nHour OptDelTimPrn\n"
           "51.97 LocLat (Degrees)\n4.93 LocLong (Degrees)\n1 TimZone (-)\n"
           "10 MetLvlRef (m)\n2 MetLvlObs (m)\nDaysFromSta DateFormat\n" +
           temWatIni + " TemWatIni (C)\n60 FacCldC2 (W.m-2)\nYes PrintCumulatives\n" + printAll;
}

struct Fluxes {
    double shoDowSed, shoUpw, lonDow, lonUpw, sensAir, vap, sensSed, prc, temWat;
};

// Water 0.4 m deep over a sediment of 0.05 m whose top layer is 2 K warmer than the water.
// Hourly: the record of hour 11 read at 11:00 (2700 kJ.m-2 = 750 W.m-2, air 21.4 C, humidity
// 0.58, cloud 0.35, wind 4.1 m.s-1 at 2 m, 101.2 kPa, 0.8 mm of rain), water at 17.5 C.
// Daily: the record of the day read at 0:00, with the sun below the horizon (21600 kJ.m-2 =
// 250 W.m-2, air 16.2 C, humidity 0.71, cloud 0.55, wind 3.4 m.s-1, 100.8 kPa, 4.32 mm of
// rain), water at 15 C, one step of a day.
TEST(HeatBalance, EveryFluxAndTheTemperatureOfOneStepOfWeather) {
    const struct {
        const char* optMetInp;
        const char* temWatIni;
        std::string met;
        int recordsBefore;
        Fluxes expected;
    } cases[] = {
        {"Hourly",
         "17.5",
         juneDay(),
         11,
         // albedo 0.0321846106194034: direct fraction 0.766750376888716 of Kt 0.707113011676098;
         // wind at 10 m 5.67122829308551 m.s-1; rain at 289.734949060579 K
         {51.0521336222543, 28.1354795419202, 355.074659209197, 403.149023514756, -90.352863183063,
          181.921468651404, 45.6, -0.852014096927137, 291.887054087514}},
        {"Daily",
         "15",
         "Cabauw 2000 6 15 21600 16.2 0.71 0.55 3.4 100.8 4.32 2.1\n"
         "Cabauw 2000 6 16 20000 17.0 0.70 0.50 3.0 100.8 0 2.0\n",
         0,
         // albedo 1 (sine of the elevation -0.219589461472422); wind at 10 m 4.70296980402213
         // m.s-1; rain at 286.436647656923 K
         {0.0, 250.0, 339.465842418416, 389.34988955056, -23.3759451070534, 117.391180988766, 45.6,
          -0.35894731587454, 283.064038722859}},
    };
    for (const auto& c : cases) {
        PropsRun run(heatInput(c.optMetInp, c.temWatIni));
        writeFile("Cabauw.met", c.met);
        run.shell.RDTIMERS();
        run.shell.SETDELTIMSHELL(std::string(c.optMetInp) == "Daily" ? 1.0 : 1.0 / 24.0);
        run.buildWaterBody();
        run.setConstantDepth(0.4);
        run.meteo.GETMETEOSTATUS(Status::Initialise);
        run.temperature.GETTEMPERATURESTATUS(Status::Initialise);
        for (int k = 0; k < c.recordsBefore; ++k) {
            run.meteo.GETMETEOSTATUS(Status::Advance);
            run.shell.UPDATESHELLTIM();
        }
        run.meteo.GETMETEOSTATUS(Status::Advance);
        const double temWatIni = std::stod(c.temWatIni) + 273.15;
        run.sediment.SETSEDIMENTPROPERTY(run.hydrology.sd.TEMSED, 1, temWatIni + 2.0);
        run.temperature.GETTEMPERATURESTATUS(Status::Advance);

        const TEMPERATURE& t = run.temperature;
        const Fluxes& e = c.expected;
        const struct {
            const char* name;
            double actual, expected;
        } fluxes[] = {
            {"FleRadShoDowSed", t.FLERADSHODOWSED(), e.shoDowSed},
            {"FleRadShoUpw", t.FLERADSHOUPW(), e.shoUpw},
            {"FleRadLonDow", t.FLERADLONDOW(), e.lonDow},
            {"FleRadLonUpw", t.FLERADLONUPW(), e.lonUpw},
            {"SensHeaFlxAirWat", t.SENSHEAFLXAIRWAT(), e.sensAir},
            {"VapHeaFlxAirWat", t.VAPHEAFLXAIRWAT(), e.vap},
            {"SensHeaFlxWatSed", t.SENSHEAFLXWATSED(), e.sensSed},
            {"HeaFlxPrc", t.HEAFLXPRC(), e.prc},
            {"TemWat", t.TEMWAT(), e.temWat},
        };
        for (const auto& f : fluxes)
            expectClose(f.actual, f.expected, (std::string(c.optMetInp) + " " + f.name).c_str());
        // After the step the sediment follows the water again.
        EXPECT_DOUBLE_EQ(run.hydrology.TEMSED(1), t.TEMWAT()) << c.optMetInp;
        EXPECT_DOUBLE_EQ(run.hydrology.TEMSED(4), t.TEMWAT()) << c.optMetInp;

        // The cumulatives add the step (d) times the flux; a flux prints its cumulative from
        // its second print on (5 significant digits).
        run.temperature.UPDATETEMWATCUM();
        run.shell.UPDATESHELLTIM();
        const std::string out = run.out();
        for (const auto& f : FluxPrints) {
            (run.temperature.*f.print)();
            (run.temperature.*f.print)();
        }
        std::istringstream rows(run.out().substr(out.size()));
        std::vector<double> printed;
        for (std::string row; std::getline(rows, row);) {
            if (row.empty() || row[0] == '*') continue;
            std::istringstream fields(row);
            std::string field, value;
            while (fields >> field) value = field;
            printed.push_back(std::stod(value));
        }
        ASSERT_EQ(printed.size(), 16u) << c.optMetInp;
        for (std::size_t k = 0; k < 8; ++k) {
            const double cumulative = run.shell.DELTIMSHELL() * fluxes[k].expected;
            EXPECT_NEAR(printed[2 * k + 1], cumulative, 1e-4 * std::fabs(cumulative))
                << c.optMetInp << " cumulative " << fluxes[k].name;
        }
    }
}

// Monthly weather has no heat balance: the water takes the air temperature of the record.
// The slope of the heat the water loses with its temperature, against a central difference of
// the loss in expected_heat_balance.py: a mild wet day, a windy dry hour over warmer water,
// hot and cold air near the ends of the weather's range.
TEST(HeatBalance, HeatLossSlopeIsTheDerivativeOfTheLoss) {
    const double ch = 0.0033954280489753279;
    const struct {
        double tw, ta, rh, p, u, rain, slope;
    } cases[] = {
        {277.85, 277.85, 0.85, 101300.0, 3.5, 2.0e-3 / 86400.0, 33.7713989051},
        {283.15, 277.85, 0.6, 100000.0, 6.0, 0.0, 62.8366771231},
        {368.15, 368.15, 0.85, 101300.0, 3.5, 0.0, 525.037879219},
        {178.15, 178.15, 0.85, 101300.0, 3.5, 1.0e-3 / 3600.0, 26.0712551014},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(heat::heatLossSlope(c.tw, c.ta, c.rh, c.p, c.u, ch, c.rain), c.slope,
                    1e-7 * c.slope)
            << c.tw << " " << c.ta;
    }
}

TEST(HeatBalance, MonthlyWeatherGivesTheWaterTheAirTemperature) {
    PropsRun run(waterBodyInput() +
                 "Constant OptFloWat\nCabauw MeteoStation\nMonthly OptMetInp\n"
                 "15-Jun-2000 TimStart\n16-Jul-2000 TimEnd\nDay OptDelTimPrn\n");
    writeFile("Cabauw.met", "2000 6 16.5\n2000 7 19.0\n2000 8 18.0\n");
    run.shell.RDTIMERS();
    run.shell.SETDELTIMSHELL(1.0);
    run.buildWaterBody();
    run.setConstantDepth(0.4);
    run.meteo.GETMETEOSTATUS(Status::Initialise);
    run.temperature.GETTEMPERATURESTATUS(Status::Initialise);
    EXPECT_NEAR(run.temperature.TEMWAT(), 289.65, 1e-12);
    run.meteo.GETMETEOSTATUS(Status::Advance);
    run.meteo.GETMETEOSTATUS(Status::Advance);
    run.temperature.GETTEMPERATURESTATUS(Status::Advance);
    EXPECT_NEAR(run.temperature.TEMWAT(), 292.15, 1e-12);
    EXPECT_NEAR(run.temperature.TEMWATINI(), 289.65, 1e-12);
    EXPECT_EQ(run.temperature.FLERADSHOUPW(), 0.0);
    EXPECT_EQ(run.temperature.VAPHEAFLXAIRWAT(), 0.0);
}

TEST(HeatBalance, MeanDepthOfAVariableFlowIsTheMeanOfTheEndSegments) {
    PropsRun run(waterBodyInput() + "Variable OptFloWat\n");
    run.buildWaterBody();
    const double depths[] = {0.2, 0.7, 0.5};
    for (int seg = 1; seg <= 3; ++seg)
        run.waterLayer.SETWATERLAYERPROPERTY(run.hydrology.wl.DEPWATNEW, seg, depths[seg - 1]);
    EXPECT_DOUBLE_EQ(run.temperature.AVGDEPWAT(), 0.35);
}

// Sine of the sun's elevation, zenith and refraction angle at the shell time; the second row
// differs from the first only in the sign of the longitude, the third lies south of the
// equator at half past nine, the fourth is an hour whose UTC hour wraps round to 23.
TEST(SolarGeometry, ElevationZenithAndRefractionAwayFromTheOrigin) {
    struct Case {
        const char* date;
        double hour, lat, lon, zone;
        double sinElevation, zenith, refraction;
    } cases[] = {
        {"15-Jun-2000", 10.0, 51.97, 4.93, 1, 0.676272900827703, 0.828105036119376,
         0.587008849360947},
        {"15-Jun-2000", 10.0, 51.97, -4.93, 1, 0.745016966223725, 0.730236051176613,
         0.525375596252886},
        {"03-Mar-2001", 9.5, -33.9, 18.4, 2, 0.130724993509175, 1.43969611350962,
         0.841176043612852},
        {"21-Dec-2000", 1.0, 60.0, 25.0, 2, -0.695768051784813, 1.5707963267949, 0.850908514477849},
    };
    for (const Case& c : cases) {
        std::ostringstream input;
        input << c.date << " TimStart\n"
              << c.date << " TimEnd\nHour OptDelTimPrn\n"
              << c.lat << " LocLat (Degrees)\n"
              << c.lon << " LocLong (Degrees)\n"
              << c.zone << " TimZone (-)\n";
        PropsRun run(input.str());
        run.shell.RDTIMERS();
        run.shell.SETDELTIMSHELL(c.hour / 24.0);
        run.shell.UPDATESHELLTIM();
        expectClose(run.meteo.SOLARELEVATION(), c.sinElevation, c.date);
        expectClose(run.meteo.SOLARZENITHANGLE(), c.zenith, c.date);
        expectClose(run.meteo.REFRACTIONANGLE(), c.refraction, c.date);
    }
}

// A daily record without radiation for 21 June 2000 (latitude 30, longitude -30, zone -3):
// the mean over its day of (100 x sine of the sun's elevation + 20), never below zero, times
// the cloud factor of its own cover 0.1, (1 - 0.5 x 0.1^1.7); worked out by
// model/tests/tools/expected_radiation.py (case ShortNightAt30North).
TEST(SolarGeometry, ComputedRadiationUnderClouds) {
    PropsRun run(
        "Bilt MeteoStation\nDaily OptMetInp\n20-Jun-2000 TimStart\n21-Jun-2000 TimEnd\n"
        "Day OptDelTimPrn\n10 MetLvlRef (m)\n10 MetLvlObs (m)\n"
        "30 LocLat (Degrees)\n-30 LocLong (Degrees)\n-3 TimZone (-)\n"
        "100 FacWatTur1 (W.m-2)\n20 FacWatTur2 (W.m-2)\n-0.5 FacCldB1 (-)\n1.7 FacCldB2 (-)\n");
    writeFile("Bilt.met",
              "Bilt 2000 6 19 900 18 0.7 0.2 2 101.3 0 0\n"
              "Bilt 2000 6 20 864 20 0.7 0.6 2 101.3 0 0\n"
              "Bilt 2000 6 21 -99.9 20 0.7 0.1 2 101.3 0 0\n"
              "Bilt 2000 6 22 900 18 0.7 0.2 2 101.3 0 0\n");
    run.shell.RDTIMERS();
    run.shell.SETDELTIMSHELL(1.0);
    run.meteo.GETMETEOSTATUS(Status::Initialise);
    run.meteo.GETMETEOSTATUS(Status::Advance);
    EXPECT_NEAR(run.meteo.FLERADSHODOW(), 10.0, 1e-12);
    run.shell.UPDATESHELLTIM();
    run.meteo.GETMETEOSTATUS(Status::Advance);
    EXPECT_NEAR(run.meteo.FLERADSHODOW(), 48.008884176, 1e-8) << "computed radiation";
    EXPECT_DOUBLE_EQ(run.meteo.FRACLDCOV(), 0.1);
}

// The weather sums add shell step (d) x value: two daily records (10 and 5 W.m-2 of
// radiation, 1e-7 and 0 m.s-1 of rain, 5e-8 and 1e-7 m.s-1 of evaporation) over half-day steps.
TEST(WeatherCumulatives, StepTimesValue) {
    PropsRun run(
        "Bilt MeteoStation\nDaily OptMetInp\n01-Jan-2000 TimStart\n02-Jan-2000 TimEnd\n"
        "Day OptDelTimPrn\n10 MetLvlRef (m)\n10 MetLvlObs (m)\n");
    writeFile("Bilt.met",
              "Bilt 2000 1 1 864 10 0.8 0.5 3 101.3 8.64 4.32\n"
              "Bilt 2000 1 2 432 12 0.9 0.4 2 101.3 0 8.64\n");
    run.shell.RDTIMERS();
    run.shell.SETDELTIMSHELL(0.5);
    run.meteo.GETMETEOSTATUS(Status::Initialise);
    for (int day = 0; day < 2; ++day) {
        run.meteo.GETMETEOSTATUS(Status::Advance);
        run.meteo.UPDATEMETEOCUM();
    }
    EXPECT_NEAR(run.meteo.FLERADSHODOWCUM(), 7.5, 1e-12);
    EXPECT_NEAR(run.meteo.FLVLIQPRCCUM(), 0.5e-7, 1e-20);
    EXPECT_NEAR(run.meteo.FLVLIQEVPCUM(), 0.75e-7, 1e-20);
}

}  // namespace
}  // namespace limnex::test
