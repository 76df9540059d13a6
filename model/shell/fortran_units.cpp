/*
 * Keeps a table of numbered units, each a file that is either being read or being written, and
 * gives them the line-by-line behaviour of Fortran sequential files. Reading and writing calls
 * look the unit up by number and first switch it to the needed direction, which closes one stream
 * and opens the other. While reading, a unit's cursor counts the lines before its position and
 * next holds the byte offset of that position; the two must move together, since Backspace, Tell
 * and Seek rely on both. Stream errors in writing go through Failed to the onFailure_ callback,
 * and the caller sees a false result.
 */
#include "shell/fortran_units.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <system_error>

namespace limnex {

// The result of Close is dropped here, so a caller that must learn of a failed last write calls
// Close on the unit first.
FortranUnits::~FortranUnits() {
    for (auto& [number, unit] : units_) {
        if (unit.writing) unit.out.Close();
    }
}

// Returns false in every case, so that a caller can report and fail in one return statement. The
// callback may be unset.
bool FortranUnits::Failed(const std::filesystem::path& file, FileFailure::Action action,
                          int error) {
    if (onFailure_) onFailure_(FileFailure{file, action, error});
    return false;
}

// Opens the unit's file anew, empty, with the test fault of its name.
int FortranUnits::OpenForWriting(Unit& u) {
    if (const int error = u.out.Open(u.file); error != 0) return error;
    // Faults are looked up by the bare file name, without its directory, and are set again at each
    // reopening.
    const auto fault = writeFaults_.find(u.file.filename().string());
    if (fault != writeFaults_.end())
        u.out.FailAfter(fault->second.bytes, fault->second.error, fault->second.blocker);
    return 0;
}

// Null stands for a unit that is not open. The pointer goes stale once Close or CloseAndDelete
// erases the unit.
FortranUnits::Unit* FortranUnits::Find(int unit) {
    auto it = units_.find(unit);
    return it == units_.end() ? nullptr : &it->second;
}

const FortranUnits::Unit* FortranUnits::Find(int unit) const {
    auto it = units_.find(unit);
    return it == units_.end() ? nullptr : &it->second;
}

bool FortranUnits::OpenExisting(int unit, const std::filesystem::path& file) {
    // The number must be free before emplace, which leaves an existing entry as it is. A unit open
    // before is thus closed even when the new file cannot be opened.
    Close(unit);
    Unit u;
    u.file = file;
    std::error_code ec;
    // The test comes before the open because opening a FIFO can block, and a directory can open
    // without an error on Linux.
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    // Binary mode keeps the offsets counted in NextLine equal to the bytes of the file.
    u.in.open(file, std::ios::binary);
    if (!u.in) return false;
    units_.emplace(unit, std::move(u));
    return true;
}

bool FortranUnits::OpenNew(int unit, const std::filesystem::path& file) {
    Close(unit);
    Unit u;
    u.file = file;
    u.writing = true;
    if (const int error = OpenForWriting(u); error != 0)
        return Failed(file, FileFailure::Action::Create, error);
    units_.emplace(unit, std::move(u));
    return true;
}

bool FortranUnits::IsOpen(int unit) const {
    return Find(unit) != nullptr;
}

// Gives the lowest free number but does not reserve it: two calls with no open between them return
// the same unit.
std::optional<int> FortranUnits::FreeUnit() const {
    for (int unit = kFirstFreeUnit; unit <= kLastFreeUnit; ++unit) {
        if (!IsOpen(unit)) return unit;
    }
    return std::nullopt;
}

std::filesystem::path FortranUnits::FileName(int unit) const {
    const Unit* u = Find(unit);
    return u ? u->file : std::filesystem::path();
}

std::vector<int> FortranUnits::OpenUnits() const {
    std::vector<int> open;
    for (const auto& entry : units_) open.push_back(entry.first);
    return open;
}

bool FortranUnits::Close(int unit) {
    Unit* u = Find(unit);
    if (!u) return true;
    // The path is copied because erase destroys the unit, and the failure is reported only after
    // that.
    const std::filesystem::path file = u->file;
    const int error = u->writing ? u->out.Close() : 0;
    units_.erase(unit);
    return error == 0 || Failed(file, FileFailure::Action::Close, error);
}

bool FortranUnits::CloseAndDelete(int unit) {
    Unit* u = Find(unit);
    if (!u) return true;
    std::filesystem::path file = u->file;
    // What is deleted need not have been written completely.
    if (u->writing) u->out.Close();
    units_.erase(unit);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    // A file that is already gone is no error for remove, so the result is then true.
    return !ec;
}

bool FortranUnits::Flush(int unit) {
    Unit* u = Find(unit);
    if (!u) return false;
    if (!u->writing) return true;
    const int error = u->out.Flush();
    return error == 0 || Failed(u->file, FileFailure::Action::Write, error);
}

// A CR before the LF (files written on Windows) is dropped, and a last line without a line
// end still counts as a line.
bool FortranUnits::NextLine(Unit& u, std::string& line) {
    if (!std::getline(u.in, line)) return false;
    // The line's start goes into a ring of kLineStarts slots. Lines whose numbers differ by
    // kLineStarts share a slot, so the line number is stored too, for SeekLine to check.
    u.starts[u.cursor % kLineStarts] = {u.cursor, u.next};
    // Counted before the CR is dropped: "ab\r\n" gives size 3 plus 1 for the LF, so next moves by
    // 4. A last line without an LF sets eof and adds nothing.
    u.next += static_cast<std::streamoff>(line.size()) + (u.in.eof() ? 0 : 1);
    ++u.cursor;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

// Places the unit before line k, counted from 0. A start still in the ring is reached by one seek;
// otherwise the lines are read again from the beginning. False when the file has fewer than k
// lines.
bool FortranUnits::SeekLine(Unit& u, std::size_t k) {
    u.in.clear();
    u.pastEnd = false;
    const LineStart& start = u.starts[k % kLineStarts];
    if (start.line == k) {
        u.in.seekg(start.offset);
        u.cursor = k;
        u.next = start.offset;
        return static_cast<bool>(u.in);
    }
    u.in.seekg(0);
    u.cursor = 0;
    u.next = 0;
    std::string skipped;
    while (u.cursor < k && NextLine(u, skipped)) {
    }
    return u.cursor == k;
}

// The caller passes the number of lines, as jumping to the end does not count them; Backspace
// needs it to find the last line.
bool FortranUnits::SeekEnd(Unit& u, std::size_t lines) {
    u.in.clear();
    u.in.seekg(0, std::ios::end);
    u.next = u.in.tellg();
    u.cursor = lines;
    return static_cast<bool>(u.in);
}

bool FortranUnits::SwitchToReading(Unit& u) {
    if (!u.writing) return true;
    const int error = u.out.Close();
    u.writing = false;
    u.cursor = 0;
    u.next = 0;
    u.starts = {};
    u.pastEnd = false;
    // A file that was not written completely is not read back as if it were.
    if (error != 0) return Failed(u.file, FileFailure::Action::Close, error);
    u.in.close();
    u.in.clear();
    u.in.open(u.file, std::ios::binary);
    return static_cast<bool>(u.in);
}

bool FortranUnits::SwitchToWriting(Unit& u) {
    if (u.writing) return true;
    // A sequential write ends the file after the line it writes: keep the lines before the
    // cursor and continue writing behind them. Only a file that was read in part and then
    // written (a scratch file) keeps lines here, so holding them is brief.
    std::vector<std::string> kept;
    const std::size_t keep = u.cursor;
    if (keep > 0 && SeekLine(u, 0)) {
        std::string line;
        while (kept.size() < keep && NextLine(u, line)) kept.push_back(line);
    }
    u.in.close();
    u.written = kept.size();
    u.cursor = 0;
    u.next = 0;
    u.pastEnd = false;
    u.writing = true;
    if (const int error = OpenForWriting(u); error != 0)
        return Failed(u.file, FileFailure::Action::Create, error);
    for (const std::string& line : kept) {
        int error = u.out.Write(line);
        if (error == 0) error = u.out.Write("\n");
        if (error != 0) return Failed(u.file, FileFailure::Action::Write, error);
    }
    return true;
}

ReadStatus FortranUnits::ReadLine(int unit, std::string& line) {
    Unit* u = Find(unit);
    if (!u) return ReadStatus::BadValue;
    if (u->writing) {
        // Reading right after writing stands at the end of the file.
        const std::size_t lines = u->written;
        if (!SwitchToReading(*u) || !SeekEnd(*u, lines)) return ReadStatus::BadValue;
    }
    // Once the end was met, further reads give EndOfFile until Backspace or a seek resets pastEnd.
    if (u->pastEnd || !NextLine(*u, line)) {
        u->pastEnd = true;
        return ReadStatus::EndOfFile;
    }
    return ReadStatus::Ok;
}

ReadStatus FortranUnits::ReadList(int unit, std::initializer_list<ListTarget> targets,
                                  bool wholeWords) {
    return ReadList(unit, std::span<const ListTarget>(targets.begin(), targets.size()), wholeWords);
}

// Each call starts on a new line, and what the targets leave unread of the last line is dropped;
// with no targets it skips one line. Targets filled before a failure keep their new values.
ReadStatus FortranUnits::ReadList(int unit, std::span<const ListTarget> targets, bool wholeWords) {
    std::string line;
    ReadStatus status = ReadLine(unit, line);
    if (status != ReadStatus::Ok) return status;
    ListReader reader(line, wholeWords);
    for (const ListTarget& target : targets) {
        for (;;) {
            status = reader.Read(target);
            if (status != ReadStatus::EndOfRecord) break;
            // The list goes on in the next line.
            status = ReadLine(unit, line);
            if (status != ReadStatus::Ok) return status;
            // The reader holds a view of line, which ReadLine has just overwritten, so it is built
            // anew before its next use.
            reader = ListReader(line, wholeWords);
        }
        if (status != ReadStatus::Ok) return status;
    }
    return ReadStatus::Ok;
}

bool FortranUnits::Rewind(int unit) {
    Unit* u = Find(unit);
    if (!u || !SwitchToReading(*u)) return false;
    return SeekLine(*u, 0);
}

// The line starts travel with the position, so that a Backspace after Seek still finds its line by
// offset.
std::optional<FortranUnits::ReadPosition> FortranUnits::Tell(int unit) const {
    const Unit* u = Find(unit);
    if (!u || u->writing) return std::nullopt;
    return ReadPosition{u->cursor, u->next, u->pastEnd, u->starts};
}

bool FortranUnits::Seek(int unit, const ReadPosition& position) {
    Unit* u = Find(unit);
    if (!u || u->writing) return false;
    u->in.clear();
    u->in.seekg(position.next);
    u->cursor = position.cursor;
    u->next = position.next;
    u->pastEnd = position.pastEnd;
    u->starts = position.starts;
    return static_cast<bool>(u->in);
}

// After reading 3 lines and meeting the end, the first call leaves the cursor at 3 and the second
// moves it to 2, so the next read gives the last line again. At the start of the file it does
// nothing and succeeds.
bool FortranUnits::Backspace(int unit) {
    Unit* u = Find(unit);
    if (!u) return false;
    if (u->writing) {
        const std::size_t lines = u->written;
        if (!SwitchToReading(*u) || !SeekEnd(*u, lines)) return false;
    }
    if (u->pastEnd) {
        // The read that met the end of the file is undone; the last line comes one step later.
        u->pastEnd = false;
        u->in.clear();
        u->in.seekg(u->next);
        return static_cast<bool>(u->in);
    }
    if (u->cursor > 0) return SeekLine(*u, u->cursor - 1);
    return true;
}

int FortranUnits::LineNumber(int unit) const {
    const Unit* u = Find(unit);
    return u ? static_cast<int>(u->cursor) : 0;
}

bool FortranUnits::WriteLine(int unit, std::string_view line) {
    Unit* u = Find(unit);
    if (!u || !SwitchToWriting(*u)) return false;
    int error = u->out.Write(line);
    if (error == 0) error = u->out.Write("\n");
    ++u->written;
    return error == 0 || Failed(u->file, FileFailure::Action::Write, error);
}

bool FortranUnits::Write(int unit, const FortranFormat& format, std::span<const FormatItem> items,
                         RealOverflow overflow) {
    bool ok = true;
    // Apply formats all the records first, so a FormatError leaves the file untouched. WriteLine
    // stands before ok so that later records are still written after one has failed.
    for (const std::string& record : format.Apply(items, overflow))
        ok = WriteLine(unit, record) && ok;
    return ok;
}

bool FortranUnits::Write(int unit, const FortranFormat& format,
                         std::initializer_list<FormatItem> items, RealOverflow overflow) {
    return Write(unit, format, std::span<const FormatItem>(items.begin(), items.size()), overflow);
}

bool FortranUnits::Write(int unit, std::string_view format,
                         std::initializer_list<FormatItem> items, RealOverflow overflow) {
    return Write(unit, ParsedFormat(format), items, overflow);
}

// Looks at the file's type first and tries to open only a regular file, so that the system's own
// error text can give the reason.
std::string UnreadableFileReason(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec) return SystemErrorText(ec.value());
    switch (status.type()) {
        case fs::file_type::regular: {
            // Without waiting: the name may have become something else since.
            const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) return SystemErrorText(errno);
            ::close(fd);
            return "Cannot be read";
        }
        case fs::file_type::directory:
            return SystemErrorText(EISDIR);
        case fs::file_type::fifo:
            return "Not a regular file (a FIFO)";
        case fs::file_type::socket:
            return "Not a regular file (a socket)";
        case fs::file_type::block:
        case fs::file_type::character:
            return "Not a regular file (a device)";
        default:
            return "Not a regular file";
    }
}

}  // namespace limnex
