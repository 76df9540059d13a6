#pragma once
// A whole model run inside the test process, in a temporary folder of its own with the
// end-to-end fixtures, so a test can look at the modules after the run.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>

#include "../e2e/e2e_run.h"
#include "main/limnex.h"
#include "shell/sishell_error.h"

namespace limnex::testing {

// The working folder of the model run for the lifetime of the object.
class InFolder {
  public:
    explicit InFolder(const std::filesystem::path& dir)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path previous_;
};

// The input with the value of a record replaced, its unit text kept.
inline std::string withValue(const std::string& input, const std::string& keyword,
                             const std::string& value) {
    std::istringstream in(input);
    std::string line, result;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, second, rest;
        words >> first >> second;
        std::getline(words, rest);
        if (!line.empty() && line[0] != '*' && second == keyword)
            line = value + " " + second + rest;
        result += line + "\n";
    }
    return result;
}

struct InProcessRun {
    explicit InProcessRun(const std::string& input)
        : run({"LIMNEX_M", "run1.lmx"}, console, false) {
        folder.copySupportFiles();
        folder.write("run1.lmx", input);
    }
    // Runs to the end; the text of a stop when the run was stopped, else empty.
    std::string start() {
        InFolder inFolder(folder.path());
        try {
            run.RUN();
        } catch (const LimnexStop& stop) {
            return std::string(stop.what()) + "\n" + folder.read("run1.ERR");
        }
        return {};
    }

    e2e::RunFolder folder;
    std::ostringstream console;
    LIMNEX run;
};

// The minimal ditch as still water with every process off but a negligible decay (DT50
// 1e6 d, no temperature dependence); two days from 01-Jan-2000.
inline std::string stillWaterInput() {
    std::string input = e2e::RunFolder::fixture("minimal.lmx");
    for (const auto& [keyword, value] : {std::pair<std::string, std::string>{"VelWatFlwBas", "0"},
                                         {"QBasWatCrsInp", "0"},
                                         {"TimEnd", "02-Jan-2000"},
                                         {"CofDisPhsInp", "0"},
                                         {"KomSusSol_Sub", "0"},
                                         {"KomSed_Sub", "0"},
                                         {"CofDifWatRef_Sub", "0"},
                                         {"DT50WatRef_Sub", "1e6"},
                                         {"DT50SedRef_Sub", "1e6"},
                                         {"MolEntTraWat_Sub", "0"},
                                         {"MolEntTraSed_Sub", "0"}})
        input = withValue(input, keyword, value);
    return input;
}

// Two soil-leaching loading files (both of the applied substance) and six more days of
// weather, so that a run with two loading rows can deposit what volatilises after them.
inline void addKorvaLoadingsAndWeather(InProcessRun& model) {
    const auto korva = std::filesystem::path(LIMNEX_TEST_DATA) / "loadings" / "fixtures" / "korva";
    for (const char* name : {"run1_1.k2l", "run1_2.k2l"})
        std::filesystem::copy_file(korva / "run_1.k2l", model.folder.path() / name);
    std::string weather = model.folder.read("Westland.met");
    for (int day = 3; day <= 8; ++day)
        weather +=
            "Westland 2000 1 " + std::to_string(day) + " 2400 4.5 0.86 0.7 4.0 101.3 2.1 0.2\n";
    model.folder.write("Westland.met", weather);
}

}  // namespace limnex::testing
