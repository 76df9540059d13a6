#pragma once
// A model run reduced to the input shell, the clocks and the water-body modules, started in a
// temporary folder of its own on an input text: enough to drive WATERLAYER, SEDIMENT and
// HYDROLOGY through their routines and to read the .log, .out, .ERR and .hyd files back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shell/fortran_units.h"
#include "tests/support/run_files.h"
#include "tests/support/whole_run.h"

namespace limnex::test {

inline std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A temporary folder that is the working folder while it lives.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "wbtestXXXXXX").string();
        path_ = mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_, previous_;
};

// Input records shared by most tests; a test appends its own records after them.
inline std::string baseInput(const std::string& optHyd = "Only",
                             const std::string& optInp = "Hourly",
                             const std::string& compounds = "") {
    return "01-Jan-2000   TimStart\n"
           "01-Jan-2000   TimEnd\n"
           "Hour          OptDelTimPrn\n" +
           optInp + "        OptInp\n" + optHyd +
           "          OptHyd\n"
           "DaysFromSta   DateFormat\n"
           "g12.5         RealFormat\n"
           "No            PrintCumulatives\n"
           "No            OptDelOutFiles\n"
           "table compounds\n" +
           compounds +
           "end_table\n"
           "MyDitch       WaterbodyID\n";
}

inline std::string waterBody(double len, const std::string& numSeg, double width = 1.0,
                             double slope = 1.5, double defPer = 0.1) {
    std::ostringstream s;
    s << "table WaterBody\n"
         "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n"
         "(m) (-) (m) (-) (m)\n"
      << len << " " << numSeg << " " << width << " " << slope << " " << defPer << "\nend_table\n";
    return s.str();
}

inline const std::string kSedimentProfile =
    "table SedimentProfile\n"
    "ThiHor NumLay\n"
    "(m)\n"
    "0.01 2\n"
    "0.04 2\n"
    "end_table\n"
    "None OutputDepths\n";

// The whole run object of the program on an input text. The harness opens the run's files
// itself (the inputs of these tests carry no calling program); the phase is the program's own.
class WaterBodyRun : public testing::WholeRun {
  public:
    explicit WaterBodyRun(const std::string& input,
                          CallingProgram callingProgram = CallingProgram::Zentro) {
        std::ofstream("run.lmx") << input;
        shell.CALLINGPROGRAM = callingProgram;
        testing::OpenRunFiles(shell);
        shell.RDTIMERS();
        shell.SETDELTIMSHELL(shell.DELTIMSHELLINP());
    }

    // Runs a routine that must stop the run and returns the lines of the error file.
    std::vector<std::string> errorOf(const std::function<void()>& action) {
        EXPECT_THROW(action(), LimnexStop);
        shell.units().Flush(files::UnitErrors);
        return readLines("run.ERR");
    }

    std::vector<std::string> log() {
        shell.units().Flush(files::UnitLog);
        return readLines("run.log");
    }
    std::vector<std::string> out() {
        shell.units().Flush(files::UnitOutput);
        return readLines("run.out");
    }

    // The water body of start-up and the hydrology phase, as the main program runs them.
    void hydrologyPhase() {
        program.startWaterBody();
        program.phaseHydrology();
    }
};

}  // namespace limnex::test
