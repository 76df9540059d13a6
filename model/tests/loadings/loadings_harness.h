#pragma once
// The water-body run of the waterbody tests with the compound list added: enough to open the
// loading files, match their substances and read their records in-process.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "compounds/compound.h"
#include "tests/waterbody/waterbody_harness.h"

namespace limnex::test {

inline void writeFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

// A ditch of 30 m in three segments, hourly from 01-Jan-2000 00:00 to 02-Jan-2000 00:00,
// compounds as given (one name a line), then the records of the test.
// The weir reach of VELMOR and SORAM (calling programs 2 and 3) has the system bottom as well.
inline std::string loadingInput(const std::string& compounds, const std::string& records,
                                CallingProgram callingProgram = CallingProgram::Zentro) {
    const bool bottom = isAnyOf(callingProgram, CallingProgram::Velmor, CallingProgram::Soram);
    return baseInput("Only", "Hourly", compounds) + "table WaterBody\n" +
           (bottom ? "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot\n"
                     "(m) (-) (m) (-) (m) (m)\n30 3 1.0 1.5 0.1 0.1\n"
                   : "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n"
                     "(m) (-) (m) (-) (m)\n30 3 1.0 1.5 0.1\n") +
           "end_table\nAll OptOutputDistances\n" + records;
}

class LoadingRun : public WaterBodyRun {
  public:
    explicit LoadingRun(const std::string& input,
                        CallingProgram callingProgram = CallingProgram::Zentro)
        : WaterBodyRun(input, callingProgram) {
        compounds.GETCOMPOUNDLIST();
        waterLayer.GETWATERBODY();
    }
    void open(void (HYDROLOGY::*opener)(int&), int code) { (hydrology.*opener)(code); }
};

// The text of a checked-in loading fixture.
inline std::string fixture(const std::string& path) {
    std::ifstream in(std::filesystem::path(LIMNEX_TEST_DATA) / "loadings" / "fixtures" / path,
                     std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace limnex::test
