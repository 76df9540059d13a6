// A run whose results could not all be written never ends with the success marker: every
// write, flush and close of an output or scratch file is checked, the failure is a fatal
// error naming the file and the reason, and the marker comes last, its own write checked.
// The full disk is injected into the file layer per file name (the greenhouse example runs
// inside the test process); a real small disk is tried where a tmpfs can be mounted.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../main/in_process_run.h"
#include "e2e_run.h"
#include "main/limnex.h"
#include "shell/sishell.h"

namespace limnex::e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(LIMNEX_TEST_DATA).parent_path() / "examples";

void copyGreenhouseExample(const RunFolder& folder) {
    for (const char* name : {"greenhouse.lmx", "Westland.met", "Westland_C.s2l", "greenhouse.q2l"})
        fs::copy_file(kExamples / name, folder.path() / name);
}

// The greenhouse example inside the test process, with a disk that fills up in one file.
struct GreenhouseRun {
    GreenhouseRun() { copyGreenhouseExample(folder); }
    void start() {
        testing::InFolder inFolder(folder.path());
        try {
            run.RUN();
        } catch (const LimnexStop& stop) {
            run.ENDAFTERSTOP(stop);
        }
    }
    FortranUnits& units() { return run.modules().shell->units(); }

    RunFolder folder;
    std::ostringstream console;
    LIMNEX run{{"LIMNEX_M", "greenhouse.lmx"}, console, false};
};

struct FullDisk {
    const char* file;     // the file whose writes fail
    std::uintmax_t size;  // bytes it can take
};

std::ostream& operator<<(std::ostream& out, const FullDisk& c) {
    return out << c.file << " with room for " << c.size << " B";
}

class WriteFailure : public ::testing::TestWithParam<FullDisk> {};

TEST_P(WriteFailure, EndsWithTheErrorNamingFileAndReasonAndNoMarker) {
    const FullDisk& c = GetParam();
    GreenhouseRun model;
    model.units().FailWritesAfter(c.file, c.size, ENOSPC);
    model.start();

    const RunFolder& folder = model.folder;
    EXPECT_FALSE(folder.exists("limnex.ok"));
    const auto error = folder.lines("greenhouse.ERR");
    ASSERT_EQ(error.size(), 3u) << folder.read("greenhouse.ERR") << model.console.str();
    EXPECT_TRUE(error[0] == "Cannot write file " + std::string(c.file) ||
                error[0] == "Cannot complete file " + std::string(c.file))
        << error[0];
    EXPECT_EQ(error[1], "No space left on device");
    EXPECT_EQ(error[2], "The results of this run are incomplete");
    // The console carries it whatever the console mode.
    EXPECT_NE(model.console.str().find("No space left on device"), std::string::npos)
        << model.console.str();
    // No scratch file of the run is left behind.
    for (const char* scratch : {"limnex.tmp", "evtfil.tmp", "MeteoDat.tmp", "Tgtfil.tmp", "twa.tmp",
                                "expcon1.tmp", "greenhouse.hyd.part"})
        EXPECT_FALSE(folder.exists(scratch)) << scratch;
}

INSTANTIATE_TEST_SUITE_P(
    Files, WriteFailure,
    ::testing::Values(FullDisk{"greenhouse.out", 0}, FullDisk{"greenhouse.out", 8192},
                      FullDisk{"greenhouse.sum", 0}, FullDisk{"greenhouse.sum", 8192},
                      FullDisk{"greenhouse.log", 4096}, FullDisk{"greenhouse_1.xpo", 8192},
                      FullDisk{"greenhouse.hyd.part", 1000}, FullDisk{"MeteoDat.tmp", 100},
                      FullDisk{"WatTem.tmp", 0}, FullDisk{"Tgtfil.tmp", 0}, FullDisk{"twa.tmp", 0},
                      FullDisk{"expcon1.tmp", 100}, FullDisk{"limnex.ok", 0},
                      FullDisk{"limnex.ok", 10}),
    [](const auto& info) {
        std::string name = std::string(info.param.file) + "_" + std::to_string(info.param.size);
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// When the error file cannot be written either, the console still names the file and why.
TEST(WriteFailureConsole, ErrorFileFullToo) {
    GreenhouseRun model;
    model.units().FailWritesAfter("greenhouse.sum", 0, ENOSPC);
    model.units().FailWritesAfter("greenhouse.ERR", 0, ENOSPC);
    model.start();
    EXPECT_FALSE(model.folder.exists("limnex.ok"));
    EXPECT_EQ(model.folder.read("greenhouse.ERR"), "");
    const std::string console = model.console.str();
    EXPECT_NE(console.find("file greenhouse.sum"), std::string::npos) << console;
    EXPECT_NE(console.find("No space left on device"), std::string::npos) << console;
}

// A disk that the run's scratch files fill: removed before the message is written, they
// make room for it.
TEST(WriteFailureConsole, ScratchFilesGoBeforeTheErrorIsWritten) {
    GreenhouseRun model;
    model.units().FailWritesAfter("greenhouse.sum", 0, ENOSPC);
    model.units().FailWritesAfter("greenhouse.ERR", 0, ENOSPC, "MeteoDat.tmp");
    model.start();
    EXPECT_FALSE(model.folder.exists("limnex.ok"));
    EXPECT_FALSE(model.folder.exists("MeteoDat.tmp"));
    EXPECT_EQ(model.folder.read("greenhouse.ERR"),
              "Cannot complete file greenhouse.sum\nNo space left on device\n"
              "The results of this run are incomplete\n");
}

// An output whose name is taken by a folder cannot be created: an error, not a marker beside
// a missing exposure file.
TEST(WriteFailureProcess, OutputNameTakenByAFolder) {
    RunFolder folder;
    copyGreenhouseExample(folder);
    // A folder with something in it: it cannot be replaced by the file.
    fs::create_directories(folder.path() / "greenhouse_1.xpo" / "kept");
    const auto result = folder.run({"greenhouse.lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(folder.read("greenhouse.ERR"),
              "Cannot create file greenhouse_1.xpo\nIs a directory\n"
              "The results of this run are incomplete\n");
    EXPECT_NE(result.output.find("Is a directory"), std::string::npos) << result.output;
}

// A real small disk: a tmpfs in a mount namespace of the test's own. Machines that allow no
// such mount skip the test.
TEST(WriteFailureProcess, SmallTmpfs) {
    RunFolder folder;
    copyGreenhouseExample(folder);
    const fs::path disk = folder.path() / "disk";
    fs::create_directory(disk);
    for (const char* size : {"260k", "320k", "120k"}) {
        const std::string script =
            "mount -t tmpfs -o size=" + std::string(size) + " tmpfs disk 2>/dev/null || exit 77; " +
            "cp greenhouse.lmx Westland.met Westland_C.s2l greenhouse.q2l disk/ && cd disk && " +
            "'" + std::string(LIMNEX_EXE) + "' greenhouse.lmx > console.txt 2>&1; " +
            "if [ -e limnex.ok ]; then echo MARKER; fi; cat greenhouse.ERR; echo; " +
            "cat console.txt; cd .. && umount disk";
        const std::string command =
            "cd '" + folder.path().string() + "' && unshare -rm sh -c \"" + script + "\" 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        const int status = ::pclose(pipe);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            output.find("unshare:") != std::string::npos)
            GTEST_SKIP() << "no tmpfs can be mounted here: " << output;
        EXPECT_EQ(output.find("MARKER"), std::string::npos) << size << "\n" << output;
        EXPECT_NE(output.find("No space left on device"), std::string::npos) << size << "\n"
                                                                             << output;
        EXPECT_EQ(output.find("TemWat is not a finite number"), std::string::npos) << output;
    }
}

}  // namespace
}  // namespace limnex::e2e
