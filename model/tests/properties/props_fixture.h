#pragma once
// A model run in a fresh temporary folder for the property-module tests: the input file is
// written there, the shell reads it, and the run's output, log and error files land there.
// The working folder is the run's folder while the fixture lives (ctest runs every test case
// in its own process, so the change of folder touches no other test).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "shell/sishell.h"
#include "tests/support/run_files.h"
#include "tests/support/whole_run.h"

namespace limnex::test {

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A ditch of three 10 m segments over four sediment layers (0.005, 0.005, 0.02, 0.02 m).
inline std::string waterBodyInput() {
    return "Ditch WaterbodyID\ng12.5 RealFormat\n"
           "table WaterBody\n"
           "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n"
           "(m) (-) (m) (-) (m)\n"
           "30 3 1.0 1.0 0.1\n"
           "end_table\n"
           "table SedimentProfile\n"
           "ThiHor NumLay\n"
           "(m)\n"
           "0.01 2\n"
           "0.04 2\n"
           "end_table\n"
           "None OutputDepths\n";
}

class PropsRun : public testing::WholeRun {
  public:
    // input: the text of run.lmx (without the run-control records the fixture adds itself).
    explicit PropsRun(const std::string& input) : folder_(enterFreshFolder(input, previous_)) {
        testing::OpenRunFiles(shell);
    }

    ~PropsRun() {
        shell.units().Close(files::UnitInput);
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Runs f, which must stop the run, and returns the error file's text.
    template <class F>
    std::string errorOf(F&& f) {
        try {
            f();
        } catch (const LimnexStop&) {
            shell.units().Flush(files::UnitErrors);
            return readFile("run.ERR");
        }
        ADD_FAILURE() << "the run did not stop";
        return {};
    }

    std::string log() {
        shell.units().Flush(files::UnitLog);
        return readFile("run.log");
    }
    std::string out() {
        shell.units().Flush(files::UnitOutput);
        return readFile("run.out");
    }

    const std::filesystem::path& folder() const { return folder_; }

    // Builds the water body and the sediment profile from the input (see waterBodyInput).
    void buildWaterBody() {
        waterLayer.GETWATERBODY();
        sediment.GETSEDIMENTPROFILE();
    }
    // A constant water depth (m), as the constant-flow initialisation leaves it.
    void setConstantDepth(double depth) {
        waterLayer.SETWATERSYSTEMPROPERTY(hydrology.ws.DEPWATINP, depth);
    }

  private:
    // Makes a fresh temporary folder the working folder and writes the input there.
    static std::filesystem::path enterFreshFolder(const std::string& input,
                                                  std::filesystem::path& previous) {
        static int counter = 0;
        auto folder =
            std::filesystem::temp_directory_path() /
            ("limnex_props_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        writeFile("run.lmx", input);
        return folder;
    }

    std::filesystem::path previous_;
    std::filesystem::path folder_;

  public:
    Modules& m = modules;
    SEDIMENTLIQUIDFLUXES& fluxes = sedimentLiquidFluxes;
};

}  // namespace limnex::test
