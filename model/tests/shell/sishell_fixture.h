#pragma once
// A shell in its own temporary working folder, with the run's input file and the file set
// opened as start-up opens it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "shell/compilerspecific.h"
#include "shell/sishell.h"

namespace limnex::testing {

class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device device;
        folder_ = std::filesystem::temp_directory_path() /
                  ("sishell_" + std::to_string(device()) + std::to_string(device()));
        std::filesystem::create_directories(folder_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }

    void TearDown() override {
        shell_.reset();
        modules_.console = nullptr;
        console_.reset();
        std::filesystem::current_path(previous_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Writes run1.lmx with these lines (LF ends) and opens the run's files as start-up does.
    SISHELLLMX& start(const std::vector<std::string>& inputLines,
                      const std::string& lineEnd = "\n") {
        std::vector<std::string> lines = inputLines;
        // The end of every run reads OptDelOutFiles; without it an error end adds its message.
        if (withOptDelOutFiles_) lines.push_back("No OptDelOutFiles");
        writeFile("run1.lmx", lines, lineEnd);
        shell_ = std::make_unique<SISHELLLMX>(modules_);
        modules_.shell = shell_.get();
        SISHELLLMX& shell = *shell_;
        shell.IOMODE = IoMode::StdOut;
        shell.SETPROJECT("run1.lmx");
        shell.GETRUN();
        EXPECT_TRUE(shell.units().OpenExisting(files::UnitInput, "run1.lmx"));
        for (auto [unit, extension] : {std::pair{files::UnitOutput, files::ExtOutput},
                                       {files::UnitLog, files::ExtLog},
                                       {files::UnitSummary, files::ExtSummary},
                                       {files::UnitWarnings, files::ExtWarnings},
                                       {files::UnitErrors, files::ExtErrors}}) {
            shell.OPENAFTERDELETE(unit, shell.RUNFILE(extension));
        }
        return shell;
    }

    // Runs an action that must stop the run, ends the run as the main program does and returns
    // the lines of the error file.
    std::vector<std::string> expectStop(const std::function<void()>& action) {
        try {
            action();
        } catch (const LimnexStop& stop) {
            EXPECT_EQ(stop.kind(), LimnexStop::Kind::ErrorEnd);
            shell_->ENDAFTERSTOP(stop);
            EXPECT_FALSE(exists("limnex.ok"));
            return readLines("run1.ERR");
        }
        ADD_FAILURE() << "the run did not stop";
        return {};
    }

    // Closes all files (flushing what was written) without ending the run.
    void flush() {
        for (int unit : shell_->units().OpenUnits()) shell_->units().Flush(unit);
    }

    // What the run shows on its console from now on (the console is a text here).
    std::ostringstream& screen() {
        if (!console_) {
            console_ = std::make_unique<COMPILERSPECIFIC>(modules_, screen_, false);
            modules_.console = console_.get();
        }
        return screen_;
    }

    static void writeFile(const std::string& name, const std::vector<std::string>& lines,
                          const std::string& lineEnd = "\n") {
        std::ofstream out(name, std::ios::binary);
        for (const auto& line : lines) out << line << lineEnd;
    }

    static std::vector<std::string> readLines(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }

    static bool exists(const std::string& name) { return std::filesystem::exists(name); }

    bool withOptDelOutFiles_ = true;
    Modules modules_;
    std::unique_ptr<SISHELLLMX> shell_;
    std::ostringstream screen_;
    std::unique_ptr<COMPILERSPECIFIC> console_;
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

// A wall clock that always shows the same moment.
class FixedClock : public WallClock {
  public:
    explicit FixedClock(LocalTime time) : time_(time) {}
    LocalTime now() const override { return time_; }

  private:
    LocalTime time_;
};

}  // namespace limnex::testing
