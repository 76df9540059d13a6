#pragma once
// The example input made a run of any calling program and water system, with the inputs of
// every system: the weir course, the pond (of ZENTRO and of Marela), ZENTRO's representative
// channel and the constant flow.

#include <cstdio>
#include <stdexcept>
#include <string>

#include "e2e_run.h"

namespace limnex::e2e {

inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("not in the input: " + from);
    return text.replace(at, from.size(), to);
}

// A choice of the run: the calling program and what the advice may change.
struct Choice {
    std::string callingProgram, system, flow, inp = "Hourly", loa = "DriftOnly";
    int numSeg = 1;
    std::string optHyd = "OnLine";
};

// The example for one day, with the inputs of the weir course, the pond (of ZENTRO and of
// Marela), ZENTRO's representative channel and the constant flow; a drainage file of no water
// for OptLoa MACRO.
inline std::string input(const Choice& c) {
    std::string text = RunFolder::example("example.lmx");
    text = replaced(text, "SORAM            CallingProgram", c.callingProgram + " CallingProgram");
    text = replaced(text, "WaterCourse      OptWaterSystemType", c.system + " OptWaterSystemType");
    text = replaced(text, "Constant         OptFloWat", c.flow + " OptFloWat");
    text = replaced(text, "Hourly           OptInp", c.inp + " OptInp");
    text = replaced(text, "DriftOnly        OptLoa", c.loa + " OptLoa");
    text = replaced(text, "OnLine           OptHyd", c.optHyd + " OptHyd");
    const std::string n = std::to_string(c.numSeg);
    // The bank's column is read by VELMOR and SORAM only.
    text = c.callingProgram == "VELMOR" || c.callingProgram == "SORAM"
               ? replaced(text, "100   4       1.0        1.0           0.3           0.1",
                          "100 " + n + " 1.0 1.0 0.1 0.1")
               : replaced(text,
                          "Len   NumSeg  WidWatSys  SloSidWatSys  DepWatDefPer  DepWatSysBot\n"
                          "(m)   (-)     (m)        (-)           (m)           (m)\n"
                          "100   4       1.0        1.0           0.3           0.1",
                          "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) (m)\n"
                          "100 " +
                              n + " 1.0 1.0 0.0");
    return text +
           "1 AreaPntInp (ha)\n10 QBasRepCha (m3.d-1)\n1 AreaUpStrRepCha (ha)\n"
           "0.001 SloBotRepCha (-)\n1.0 WidBotRepCha (m)\n0.001 SloSidRepCha (-)\n"
           "30 CofRghRef (-)\n0.5 WidCreRepCha (m)\n0.2 HgtCreRepCha (m)\n500 LenRepCha (m)\n"
           "1.2 CofVelHea (-)\nGreenhouse ApplicationScheme\n1 AreaSurPndInp (ha)\n"
           "43.2 QBasPndInp (m3.d-1)\n0.5 HgtCrePnd (m)\n0.2 WidCrePnd (m)\n"
           "0.5 AreaErsSurPndInp (ha)\n0.8 DepWatIni (m)\n1.0 DepPnd (m)\n"
           "0.0864 CofRatSpgInp (d-1)\n0.5 DepWatSpgMin (m)\ntable Soil\ndrain.m2l\nend_table\n";
}

inline std::string drainageFile() {
    std::string text = "* Drainage file\n*   Compound : Sub\n#NumApp  0\n* No  Date  Mass\n";
    for (int hour = 1; hour <= 24; ++hour) {
        char line[64];
        std::snprintf(line, sizeof line, "%s-Jan-2000-%02dh00 0.0 0.0\n", hour < 24 ? "01" : "02",
                      hour % 24);
        text += line;
    }
    return text;
}

}  // namespace limnex::e2e
