#pragma once
// The table of file units of one model run: the run's main files on the fixed units 20 to 27
// and every other file on a free unit from 31 to 100, as the model numbers them. A unit is
// either reading or writing a sequential text file:
// - Reading: the file is read as a stream, a line at a time, so memory does not grow with its
//   length. The start of each of the last lines read is kept, so a step back is a seek; a
//   step back beyond them and a rewind read again from the start. LF and CR LF line ends
//   read the same.
// - Writing: lines go to the file through a buffer; they are handed to the system on Close,
//   Flush or a switch to reading. Every failure to create, write, flush or close a file is
//   passed to the failure handler (the shell makes it a fatal error), so no file that lost
//   a line is taken for complete.
// As in Fortran, a unit that was written can be rewound or stepped back and then read, and a
// write to a reading unit cuts the file after the current line and goes on writing there.

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/fortran_format.h"
#include "shell/fortran_read.h"
#include "shell/output_file.h"

namespace limnex {

// A file of the unit table that could not be created, written or closed, and why (errno).
struct FileFailure {
    enum class Action { Create, Write, Close };
    std::filesystem::path file;
    Action action = Action::Write;
    int error = 0;
};

class FortranUnits {
  public:
    static constexpr int kFirstFreeUnit = 31;
    static constexpr int kLastFreeUnit = 100;

    FortranUnits() = default;
    FortranUnits(const FortranUnits&) = delete;
    FortranUnits& operator=(const FortranUnits&) = delete;
    ~FortranUnits();  // closes every unit that is still open (files stay)

    // Called with every failure to create, write, flush or close a file, after the unit
    // table is consistent again (a unit whose close failed is closed). It may throw. Without
    // a handler a failure only shows in the result of the call.
    void OnFailure(std::function<void(const FileFailure&)> handler) {
        onFailure_ = std::move(handler);
    }
    // Test seam: writing the file of this name (any folder) fails with the error once it
    // holds the given number of bytes, as on a disk that fills up; with a blocker, only while
    // that file exists. Applies to opens after the call.
    void FailWritesAfter(std::string fileName, std::uintmax_t bytes, int error,
                         std::filesystem::path blocker = {}) {
        writeFaults_[std::move(fileName)] = {bytes, error, std::move(blocker)};
    }

    // Opens an existing file for reading, positioned at its first line. False when the file
    // cannot be read (the unit is then not open). A unit that is open is closed first.
    bool OpenExisting(int unit, const std::filesystem::path& file);
    // Creates the file, or makes an existing one empty, and opens it for writing. False when
    // it cannot be created (reported to the failure handler).
    bool OpenNew(int unit, const std::filesystem::path& file);

    bool IsOpen(int unit) const;
    // The lowest unit from 31 to 100 that is not open; nothing when all are open (the caller
    // reports "Cannot find a free file"). The unit is not reserved.
    std::optional<int> FreeUnit() const;
    // The file connected to the unit; empty when the unit is not open.
    std::filesystem::path FileName(int unit) const;
    // The open units in ascending order.
    std::vector<int> OpenUnits() const;

    // Closing a unit that is not open does nothing and returns true. False when what was
    // written did not all reach the file (reported to the failure handler). CloseAndDelete
    // removes the file as well (Fortran's close with status "delete"); a file that is being
    // deleted reports no failure.
    bool Close(int unit);
    bool CloseAndDelete(int unit);
    // Writes what is buffered to the file; the unit stays open.
    bool Flush(int unit);

    // Reads the next line (without its line end). EndOfFile past the last line; BadValue
    // when the unit is not open.
    ReadStatus ReadLine(int unit, std::string& line);
    // List-directed read of the variables, continuing over line ends until all are filled or
    // a "/" ends the read; the rest of the last line read is skipped. With wholeWords each
    // value is a whole word (ListReader).
    ReadStatus ReadList(int unit, std::initializer_list<ListTarget> targets,
                        bool wholeWords = false);
    ReadStatus ReadList(int unit, std::span<const ListTarget> targets, bool wholeWords = false);
    // Back to the first line. False when the unit is not open.
    bool Rewind(int unit);
    // Where a line starts in the file, for the last lines read.
    struct LineStart {
        std::size_t line = static_cast<std::size_t>(-1);
        std::streamoff offset = 0;
    };
    static constexpr std::size_t kLineStarts = 16;
    // Where a reading unit stands, to come back to it after reading ahead.
    struct ReadPosition {
        std::size_t cursor = 0;
        std::streamoff next = 0;
        bool pastEnd = false;
        std::array<LineStart, kLineStarts> starts{};
    };
    // The position of a unit open for reading; nothing for a unit that is not open or is
    // being written.
    std::optional<ReadPosition> Tell(int unit) const;
    // Returns a reading unit to a position that Tell gave. False when it is not open for
    // reading or the file cannot be positioned.
    bool Seek(int unit, const ReadPosition& position);
    // Back one line (nothing at the first line). After a read that met the end of the file,
    // the first step back only undoes that read, as in Fortran. False when the unit is not open.
    bool Backspace(int unit);
    // Number of the line that the last read returned (1 for the first line; 0 before any).
    int LineNumber(int unit) const;

    // Writes one line. False when the unit is not open or the write failed.
    bool WriteLine(int unit, std::string_view line);
    // Writes the records of a formatted write, one line each. Throws FormatError.
    bool Write(int unit, const FortranFormat& format, std::span<const FormatItem> items,
               RealOverflow overflow = RealOverflow::Asterisks);
    bool Write(int unit, const FortranFormat& format, std::initializer_list<FormatItem> items,
               RealOverflow overflow = RealOverflow::Asterisks);
    bool Write(int unit, std::string_view format, std::initializer_list<FormatItem> items,
               RealOverflow overflow = RealOverflow::Asterisks);

  private:
    struct Unit {
        std::filesystem::path file;
        bool writing = false;
        OutputFile out;           // while writing
        std::size_t written = 0;  // lines in the file while writing
        std::ifstream in;         // while reading
        std::size_t cursor = 0;   // index of the next line to read
        std::streamoff next = 0;  // where that line starts
        std::array<LineStart, kLineStarts> starts{};
        bool pastEnd = false;  // a read met the end of the file
    };
    Unit* Find(int unit);
    const Unit* Find(int unit) const;
    bool SwitchToReading(Unit& u);
    bool SwitchToWriting(Unit& u);
    // Reads the next line of a reading unit; false at the end of the file.
    static bool NextLine(Unit& u, std::string& line);
    // Positions a reading unit before line k (0-based).
    static bool SeekLine(Unit& u, std::size_t k);
    // A reading unit that was just written stands after its last line.
    static bool SeekEnd(Unit& u, std::size_t lines);
    int OpenForWriting(Unit& u);  // 0 or the errno
    bool Failed(const std::filesystem::path& file, FileFailure::Action action, int error);

    std::map<int, Unit> units_;
    std::function<void(const FileFailure&)> onFailure_;
    struct WriteFault {
        std::uintmax_t bytes;
        int error;
        std::filesystem::path blocker;
    };
    std::map<std::string, WriteFault> writeFaults_;
};

// Why OpenExisting cannot read the file: the system's reason ("No such file or directory",
// "Is a directory", "Permission denied"), or "Not a regular file" and what it is (a FIFO, a
// device, a socket), which is never opened, as opening one could wait for ever.
std::string UnreadableFileReason(const std::filesystem::path& file);

}  // namespace limnex
