#include "shell/fortran_units.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace limnex {
namespace {

namespace fs = std::filesystem;

class FortranUnitsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("limnex_units_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path WriteFile(const std::string& name, const std::string& bytes) {
        fs::path file = folder_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    static std::string Contents(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::vector<std::string> ReadAll(FortranUnits& units, int unit) {
        std::vector<std::string> lines;
        std::string line;
        while (units.ReadLine(unit, line) == ReadStatus::Ok) lines.push_back(line);
        return lines;
    }

    fs::path folder_;
};

TEST_F(FortranUnitsTest, LfAndCrLfFilesReadTheSame) {
    FortranUnits units;
    const std::vector<std::string> expected{"* comment", "", "1.5 DepWat (m)", "last"};
    ASSERT_TRUE(units.OpenExisting(20, WriteFile("lf.lmx", "* comment\n\n1.5 DepWat (m)\nlast")));
    ASSERT_TRUE(units.OpenExisting(
        31, WriteFile("crlf.lmx", "* comment\r\n\r\n1.5 DepWat (m)\r\nlast\r\n")));
    EXPECT_EQ(ReadAll(units, 20), expected);
    EXPECT_EQ(ReadAll(units, 31), expected);
}

TEST_F(FortranUnitsTest, RewindBackspaceAndEndOfFile) {
    FortranUnits units;
    ASSERT_TRUE(units.OpenExisting(20, WriteFile("run.lmx", "one\ntwo\n")));
    std::string line;
    // A step back at the first line stays there.
    EXPECT_TRUE(units.Backspace(20));
    EXPECT_EQ(units.ReadLine(20, line), ReadStatus::Ok);
    EXPECT_EQ(line, "one");
    EXPECT_TRUE(units.Backspace(20));
    EXPECT_EQ(units.ReadLine(20, line), ReadStatus::Ok);
    EXPECT_EQ(line, "one");
    EXPECT_EQ(units.ReadLine(20, line), ReadStatus::Ok);
    EXPECT_EQ(line, "two");
    EXPECT_EQ(units.ReadLine(20, line), ReadStatus::EndOfFile);
    EXPECT_EQ(units.ReadLine(20, line), ReadStatus::EndOfFile);
    // After the end of the file, the first step back only undoes the failed read.
    EXPECT_TRUE(units.Backspace(20));
    EXPECT_EQ(units.ReadLine(20, line), ReadStatus::EndOfFile);
    EXPECT_TRUE(units.Backspace(20));
    EXPECT_TRUE(units.Backspace(20));
    EXPECT_EQ(units.ReadLine(20, line), ReadStatus::Ok);
    EXPECT_EQ(line, "two");
    EXPECT_TRUE(units.Rewind(20));
    EXPECT_EQ(units.ReadLine(20, line), ReadStatus::Ok);
    EXPECT_EQ(line, "one");
}

// A reading unit keeps only where its last few lines start: stepping back further reads the
// file again from its start and lands on the same line.
TEST_F(FortranUnitsTest, LongStepsBackLandOnTheRightLine) {
    FortranUnits units;
    std::string text;
    for (int k = 1; k <= 100; ++k) text += "line " + std::to_string(k) + (k % 2 ? "\r\n" : "\n");
    ASSERT_TRUE(units.OpenExisting(31, WriteFile("hourly.tmp", text)));
    std::string line;
    for (int k = 1; k <= 50; ++k) ASSERT_EQ(units.ReadLine(31, line), ReadStatus::Ok);
    for (int back : {1, 2, 30}) {
        for (int k = 0; k < back; ++k) EXPECT_TRUE(units.Backspace(31));
        EXPECT_EQ(units.ReadLine(31, line), ReadStatus::Ok);
        const int expected = 50 - back + 1;
        EXPECT_EQ(line, "line " + std::to_string(expected)) << back;
        EXPECT_EQ(units.LineNumber(31), expected);
        for (int k = expected; k < 50; ++k) ASSERT_EQ(units.ReadLine(31, line), ReadStatus::Ok);
    }
    EXPECT_EQ(ReadAll(units, 31).size(), 50u);
}

// Reading ahead and returning to a told position lands on the line that followed it, with
// its line number, and the steps back from there still work; also from the end of the file.
TEST_F(FortranUnitsTest, SeekReturnsToAToldPosition) {
    FortranUnits units;
    std::string text;
    for (int k = 1; k <= 100; ++k) text += "line " + std::to_string(k) + (k % 3 ? "\n" : "\r\n");
    ASSERT_TRUE(units.OpenExisting(31, WriteFile("hourly.q2l", text)));
    std::string line;
    for (int k = 1; k <= 40; ++k) ASSERT_EQ(units.ReadLine(31, line), ReadStatus::Ok);
    const auto mark = units.Tell(31);
    ASSERT_TRUE(mark.has_value());
    EXPECT_EQ(ReadAll(units, 31).size(), 60u);
    ASSERT_TRUE(units.Seek(31, *mark));
    EXPECT_EQ(units.LineNumber(31), 40);
    EXPECT_TRUE(units.Backspace(31));
    EXPECT_TRUE(units.Backspace(31));
    EXPECT_EQ(units.ReadLine(31, line), ReadStatus::Ok);
    EXPECT_EQ(line, "line 39");
    EXPECT_EQ(units.ReadLine(31, line), ReadStatus::Ok);
    EXPECT_EQ(units.ReadLine(31, line), ReadStatus::Ok);
    EXPECT_EQ(line, "line 41");
    EXPECT_EQ(units.LineNumber(31), 41);

    EXPECT_EQ(ReadAll(units, 31).size(), 59u);
    const auto atEnd = units.Tell(31);
    ASSERT_TRUE(atEnd.has_value());
    ASSERT_TRUE(units.Rewind(31));
    ASSERT_TRUE(units.Seek(31, *atEnd));
    EXPECT_EQ(units.ReadLine(31, line), ReadStatus::EndOfFile);
    EXPECT_TRUE(units.Backspace(31));
    EXPECT_TRUE(units.Backspace(31));
    EXPECT_EQ(units.ReadLine(31, line), ReadStatus::Ok);
    EXPECT_EQ(line, "line 100");

    EXPECT_FALSE(units.Tell(32).has_value());
    EXPECT_FALSE(units.Seek(32, *mark));
    ASSERT_TRUE(units.OpenNew(33, folder_ / "out.tmp"));
    EXPECT_FALSE(units.Tell(33).has_value());
}

TEST_F(FortranUnitsTest, WrittenFileCanBeReadBackAndContinued) {
    FortranUnits units;
    const fs::path file = folder_ / "evtfil.tmp";
    ASSERT_TRUE(units.OpenNew(40, file));
    EXPECT_TRUE(units.WriteLine(40, "w1"));
    EXPECT_TRUE(units.WriteLine(40, "w2"));
    std::string line;
    // Reading right after writing stands at the end of the file.
    EXPECT_EQ(units.ReadLine(40, line), ReadStatus::EndOfFile);
    EXPECT_TRUE(units.Backspace(40));
    EXPECT_TRUE(units.Backspace(40));
    EXPECT_EQ(units.ReadLine(40, line), ReadStatus::Ok);
    EXPECT_EQ(line, "w2");
    EXPECT_TRUE(units.Rewind(40));
    EXPECT_EQ(ReadAll(units, 40), (std::vector<std::string>{"w1", "w2"}));
    // A write after reading the first line cuts the file there, as a sequential write does.
    EXPECT_TRUE(units.Rewind(40));
    EXPECT_EQ(units.ReadLine(40, line), ReadStatus::Ok);
    EXPECT_TRUE(units.Write(40, "(a,i3)", {"w", 3}));
    EXPECT_TRUE(units.Close(40));
    EXPECT_EQ(Contents(file), "w1\nw  3\n");
}

TEST_F(FortranUnitsTest, OpenNewEmptiesAnExistingFileAndCloseKeepsIt) {
    FortranUnits units;
    const fs::path file = WriteFile("run.out", "old contents\n");
    ASSERT_TRUE(units.OpenNew(21, file));
    EXPECT_TRUE(units.WriteLine(21, "new"));
    EXPECT_TRUE(units.Flush(21));
    EXPECT_EQ(Contents(file), "new\n");
    EXPECT_TRUE(units.Close(21));
    EXPECT_FALSE(units.IsOpen(21));
    EXPECT_TRUE(fs::exists(file));
    // Closing a unit that is not open does nothing.
    EXPECT_TRUE(units.Close(21));
    EXPECT_TRUE(units.CloseAndDelete(21));
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(FortranUnitsTest, CloseAndDeleteRemovesTheFile) {
    FortranUnits units;
    const fs::path file = folder_ / "limnex.tmp";
    ASSERT_TRUE(units.OpenNew(31, file));
    EXPECT_TRUE(units.WriteLine(31, "1.0   2.0   "));
    EXPECT_EQ(units.FileName(31), file);
    EXPECT_TRUE(units.CloseAndDelete(31));
    EXPECT_FALSE(units.IsOpen(31));
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(FortranUnitsTest, MissingFileDoesNotOpen) {
    FortranUnits units;
    EXPECT_FALSE(units.OpenExisting(20, folder_ / "absent.lmx"));
    EXPECT_FALSE(units.IsOpen(20));
    EXPECT_FALSE(units.OpenExisting(20, folder_));  // a folder is no file
    EXPECT_FALSE(units.OpenNew(21, folder_ / "no_folder" / "run.out"));
    EXPECT_FALSE(units.IsOpen(21));
    std::string line;
    EXPECT_EQ(units.ReadLine(20, line), ReadStatus::BadValue);
    EXPECT_FALSE(units.WriteLine(21, "x"));
    EXPECT_FALSE(units.Rewind(20));
    EXPECT_FALSE(units.Backspace(20));
}

TEST_F(FortranUnitsTest, FreeUnitsRunFrom31To100) {
    FortranUnits units;
    for (int unit = 20; unit <= 27; ++unit) {
        ASSERT_TRUE(units.OpenNew(unit, folder_ / ("fixed" + std::to_string(unit))));
    }
    EXPECT_EQ(units.FreeUnit(), 31);
    for (int i = 0; i < 70; ++i) {
        const std::optional<int> unit = units.FreeUnit();
        ASSERT_TRUE(unit.has_value());
        EXPECT_EQ(*unit, 31 + i);
        ASSERT_TRUE(units.OpenNew(*unit, folder_ / ("free" + std::to_string(*unit))));
    }
    // All 70 free units open: the shell reports "Cannot find a free file".
    EXPECT_FALSE(units.FreeUnit().has_value());
    EXPECT_TRUE(units.Close(57));
    EXPECT_EQ(units.FreeUnit(), 57);
    EXPECT_EQ(units.OpenUnits().size(), 8u + 69u);
}

TEST_F(FortranUnitsTest, ListReadContinuesOverLineEnds) {
    FortranUnits units;
    ASSERT_TRUE(
        units.OpenExisting(26, WriteFile("run.hyd", "1.0 2.0\n\n3.0, 4 extra\nnext\n5.0/ 9\n")));
    double a = 0;
    double b = 0;
    double c = 0;
    int n = 0;
    EXPECT_EQ(units.ReadList(26, {&a, &b, &c, &n}), ReadStatus::Ok);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 2.0);
    EXPECT_EQ(c, 3.0);
    EXPECT_EQ(n, 4);
    // The rest of the last line read is skipped.
    std::string line;
    EXPECT_EQ(units.ReadLine(26, line), ReadStatus::Ok);
    EXPECT_EQ(line, "next");
    // "/" ends the read and leaves the other variables as they were.
    EXPECT_EQ(units.ReadList(26, {&a, &b}), ReadStatus::Ok);
    EXPECT_EQ(a, 5.0);
    EXPECT_EQ(b, 2.0);
    EXPECT_EQ(units.ReadList(26, {&a}), ReadStatus::EndOfFile);
    EXPECT_TRUE(units.Rewind(26));
    EXPECT_EQ(units.ReadList(26, {&a, &b, &c, &n}), ReadStatus::Ok);
    std::string word;
    EXPECT_EQ(units.ReadList(26, {&a, &word}), ReadStatus::BadValue);
}

// Read by whole words, a value is its whole word also where the read goes on in the next
// line: a decimal comma makes a bad value, where the plain read takes 0 and leaves 5.
TEST_F(FortranUnitsTest, ListReadOfWholeWordsRefusesAWordThatHoldsTwoValues) {
    FortranUnits units;
    ASSERT_TRUE(units.OpenExisting(26, WriteFile("run.hyd", "1.0 0,5\n1.0\n2.5E-01 x\n")));
    double a = 9;
    double b = 9;
    EXPECT_EQ(units.ReadList(26, {&a, &b}, true), ReadStatus::BadValue);
    EXPECT_EQ(units.ReadList(26, {&a, &b}, true), ReadStatus::Ok);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 0.25);
    EXPECT_TRUE(units.Rewind(26));
    EXPECT_EQ(units.ReadList(26, {&a, &b}), ReadStatus::Ok);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 0.0);
}

TEST_F(FortranUnitsTest, ReopeningAUnitClosesItsFormerFile) {
    FortranUnits units;
    const fs::path first = folder_ / "first.tmp";
    ASSERT_TRUE(units.OpenNew(33, first));
    EXPECT_TRUE(units.WriteLine(33, "kept"));
    ASSERT_TRUE(units.OpenExisting(33, first));
    std::string line;
    EXPECT_EQ(units.ReadLine(33, line), ReadStatus::Ok);
    EXPECT_EQ(line, "kept");
}

// Every failure to create, write or close a file reaches the handler with the file and the
// system's reason, and the call reports it; a disk that fills up is injected per file name.
TEST_F(FortranUnitsTest, WriteFailuresReachTheHandlerWithTheirReason) {
    FortranUnits units;
    std::vector<FileFailure> failures;
    units.OnFailure([&](const FileFailure& f) { failures.push_back(f); });

    // A name that is a folder cannot be created.
    fs::create_directory(folder_ / "run_1.xpo");
    EXPECT_FALSE(units.OpenNew(31, folder_ / "run_1.xpo"));
    EXPECT_FALSE(units.IsOpen(31));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].action, FileFailure::Action::Create);
    EXPECT_EQ(failures[0].file, folder_ / "run_1.xpo");
    EXPECT_EQ(SystemErrorText(failures[0].error), "Is a directory");

    // The disk fills up after 10 bytes of run.sum: the buffered lines fail when they are
    // handed to the system, at the latest on closing.
    units.FailWritesAfter("run.sum", 10, ENOSPC);
    failures.clear();
    ASSERT_TRUE(units.OpenNew(23, folder_ / "run.sum"));
    EXPECT_TRUE(units.WriteLine(23, "first line"));
    EXPECT_TRUE(units.WriteLine(23, "second line"));
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(units.Close(23));
    EXPECT_FALSE(units.IsOpen(23));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].action, FileFailure::Action::Close);
    EXPECT_EQ(SystemErrorText(failures[0].error), "No space left on device");
    EXPECT_EQ(Contents(folder_ / "run.sum"), "first line");

    // A flush reports the failure at once, and every later write reports it again.
    failures.clear();
    ASSERT_TRUE(units.OpenNew(21, folder_ / "run.sum"));
    EXPECT_TRUE(units.WriteLine(21, "0123456789abc"));
    EXPECT_FALSE(units.Flush(21));
    EXPECT_FALSE(units.WriteLine(21, "more"));
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[1].action, FileFailure::Action::Write);

    // Other files are not touched by the fault; a file that is deleted reports nothing.
    failures.clear();
    ASSERT_TRUE(units.OpenNew(22, folder_ / "run.log"));
    EXPECT_TRUE(units.WriteLine(22, std::string(100000, 'x')));
    EXPECT_TRUE(units.Close(22));
    EXPECT_EQ(fs::file_size(folder_ / "run.log"), 100001u);
    ASSERT_TRUE(units.OpenNew(24, folder_ / "run.sum"));
    EXPECT_TRUE(units.WriteLine(24, std::string(100, 'x')));
    EXPECT_TRUE(units.CloseAndDelete(24));
    EXPECT_TRUE(failures.empty());
}

// A scratch file that could not be written completely is not read back as if it were.
TEST_F(FortranUnitsTest, IncompleteFileIsNotReadBack) {
    FortranUnits units;
    std::vector<FileFailure> failures;
    units.OnFailure([&](const FileFailure& f) { failures.push_back(f); });
    units.FailWritesAfter("MeteoDat.tmp", 5, ENOSPC);
    ASSERT_TRUE(units.OpenNew(31, folder_ / "MeteoDat.tmp"));
    EXPECT_TRUE(units.WriteLine(31, "Westland 2000 1 1 1 10.0"));
    EXPECT_FALSE(units.Rewind(31));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].action, FileFailure::Action::Close);
    std::string line;
    EXPECT_NE(units.ReadLine(31, line), ReadStatus::Ok);
}

}  // namespace
}  // namespace limnex
