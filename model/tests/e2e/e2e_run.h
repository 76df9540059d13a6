#pragma once
// Runs the built LIMNEX_M as a process in a temporary folder of its own, on copies of
// the checked-in fixtures, and reads back what the run left there.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace limnex::e2e {

struct RunResult {
    int exitStatus = -1;
    std::string output;  // standard output and error of the run
};

class RunFolder {
  public:
    RunFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "limnex_e2e_XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~RunFolder() {
        std::error_code error;
        keepForComparison();
        std::filesystem::remove_all(dir_, error);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& path() const { return dir_; }

    static std::string fixture(const std::string& name) {
        return readFile(std::filesystem::path(LIMNEX_TEST_DATA) / "e2e" / "fixtures" / name);
    }
    // A file of the model's examples folder.
    static std::string example(const std::string& name) {
        return readFile(std::filesystem::path(LIMNEX_TEST_DATA).parent_path() / "examples" / name);
    }
    // Copies every fixture file except the .lmx inputs, which the tests write themselves.
    void copySupportFiles() const {
        const auto fixtures = std::filesystem::path(LIMNEX_TEST_DATA) / "e2e" / "fixtures";
        for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
            if (entry.path().extension() != ".lmx") {
                std::filesystem::copy_file(entry.path(), dir_ / entry.path().filename());
            }
        }
    }

    void write(const std::string& name, const std::string& content) const {
        std::ofstream(dir_ / name, std::ios::binary) << content;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
    std::string read(const std::string& name) const { return readFile(dir_ / name); }
    std::vector<std::string> lines(const std::string& name) const {
        std::istringstream in(read(name));
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    // Runs LIMNEX_M with the arguments (each is passed as one word, quoted); with a time limit,
    // a run that has not ended after that many seconds is killed.
    RunResult run(const std::vector<std::string>& arguments, int timeLimitSeconds = 0) const {
        return runIn(dir_, arguments, timeLimitSeconds);
    }
    // The same with another working folder.
    static RunResult runIn(const std::filesystem::path& workingFolder,
                           const std::vector<std::string>& arguments, int timeLimitSeconds = 0) {
        std::string command = "cd " + quoted(workingFolder.string()) + " && ";
        if (timeLimitSeconds > 0)
            command += "timeout -s KILL " + std::to_string(timeLimitSeconds) + " ";
        command += quoted(LIMNEX_EXE);
        for (const auto& argument : arguments) command += " " + quoted(argument);
        command += " 2>&1 </dev/null";
        RunResult result;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (pipe == nullptr) return result;
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.output.append(buffer, n);
        const int status = ::pclose(pipe);
        if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
        return result;
    }

  private:
    // With LIMNEX_KEEP_RUNS set to a folder, each run folder is kept there under the test's
    // name before it is removed, so that the outputs of two builds can be compared file by file.
    void keepForComparison() const {
        const char* keep = std::getenv("LIMNEX_KEEP_RUNS");
        if (keep == nullptr || *keep == '\0') return;
        static int serial = 0;
        const auto& unitTest = *::testing::UnitTest::GetInstance();
        std::string name = "run";
        if (const auto* test = unitTest.current_test_info())
            name = std::string(test->test_suite_name()) + "." + test->name();
        else if (const auto* suite = unitTest.current_test_suite())
            name = suite->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        const auto target = std::filesystem::path(keep) / (name + "." + std::to_string(++serial));
        std::error_code error;
        std::filesystem::create_directories(target, error);
        std::filesystem::copy(dir_, target, std::filesystem::copy_options::recursive, error);
    }

    static std::string readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string quoted(const std::string& text) {
        std::string result = "'";
        for (const char ch : text) result += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        return result + "'";
    }

    std::filesystem::path dir_;
};

// The text of a result file without the lines that name the day of the run or its duration.
inline std::string withoutRunClock(const std::string& text) {
    std::istringstream in(text);
    std::string result;
    for (std::string line; std::getline(in, line);) {
        if (line.find("generated on") == std::string::npos &&
            line.find("run time") == std::string::npos)
            result += line + "\n";
    }
    return result;
}

// Daily weather as hourly records: each day's 24 hours carry its values, radiation,
// precipitation and evaporation shared out over them.
inline std::string hourly(const std::string& dailyWeather) {
    std::istringstream in(dailyWeather);
    std::string result;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '*') {
            result += line + "\n";
            continue;
        }
        std::istringstream words(line);
        std::string station, year, month, day;
        double v[8];
        words >> station >> year >> month >> day;
        for (double& value : v) words >> value;
        for (int hour = 1; hour <= 24; ++hour) {
            std::ostringstream record;
            record << station << ' ' << year << ' ' << month << ' ' << day << ' ' << hour << ' '
                   << v[0] / 24 << ' ' << v[1] << ' ' << v[2] << ' ' << v[3] << ' ' << v[4] << ' '
                   << v[5] << ' ' << v[6] / 24 << ' ' << v[7] / 24;
            result += record.str() + "\n";
        }
    }
    return result;
}

// The blank-separated words of a line of an output file.
inline std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string w; in >> w;) result.push_back(w);
    return result;
}

// The input text with the value (word 1) of the record keyword replaced.
inline std::string withRecord(const std::string& input, const std::string& keyword,
                              const std::string& value) {
    std::istringstream in(input);
    std::string line, result;
    bool replaced = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (!replaced && !line.empty() && line[0] != '*' && second == keyword) {
            line = value + " " + keyword;
            replaced = true;
        }
        result += line + "\n";
    }
    if (!replaced) throw std::runtime_error("no record " + keyword + " in the fixture");
    return result;
}

// The example's discharge at the upstream end (Westland_C.s2l) with every value times a
// factor, written with four decimals.
inline std::string scaledExampleDischarge(double factor) {
    std::istringstream discharge(RunFolder::example("Westland_C.s2l"));
    std::string scaled;
    for (std::string line; std::getline(discharge, line);) {
        std::istringstream words(line);
        std::string time, date;
        double q = 0.0;
        if (line[0] != '*' && words >> time >> date >> q) {
            char value[32];
            std::snprintf(value, sizeof value, "%.4f", factor * q);
            line = "  " + time + "  " + date + "  " + value;
        }
        scaled += line + "\n";
    }
    return scaled;
}

// The input text with a second compound Met after Sub in the compounds table, every record
// of Sub's properties copied for it.
inline std::string withSecondCompound(std::string input) {
    input.replace(input.find("table compounds\nSub\n"), 20, "table compounds\nSub\nMet\n");
    std::string met;
    std::istringstream lines(input);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("_Sub ");
        if (line.empty() || line[0] == '*' || at == std::string::npos) continue;
        met += line.substr(0, at) + "_Met " + line.substr(at + 5) + "\n";
    }
    return input + met;
}

// The input text without the record keyword.
inline std::string withoutRecord(const std::string& input, const std::string& keyword) {
    std::istringstream in(input);
    std::string line, result;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (second != keyword) result += line + "\n";
    }
    return result;
}

}  // namespace limnex::e2e
