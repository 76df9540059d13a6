#pragma once
// A text file being written, over the system's file descriptor so that every failure keeps
// its reason (errno): a full disk, a quota, a file that is too large, a name that is a folder.
// Text is gathered in a buffer and written in large pieces; the first failure is kept and
// every later write, flush or close reports it again, so a file that lost a line can never
// pass for complete.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace limnex {

class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    ~OutputFile();  // closes without reporting (the owner closes explicitly to see failures)

    // Creates the file, or makes an existing one empty. 0, or the errno of the failure.
    int Open(const std::filesystem::path& file);
    bool IsOpen() const { return fd_ >= 0; }

    // Appends the text. 0, or the errno of the first failure of this file.
    int Write(std::string_view text);
    // Hands what is buffered to the system. 0, or the errno of the first failure.
    int Flush();
    // Flushes and closes. 0, or the errno of the first failure (of any write, the flush or
    // the close itself). The file is closed whatever the result.
    int Close();

    // Test seam: writes beyond this many bytes of the file fail with the error, as on a disk
    // that has just filled up; with a blocker, only while that file exists (a disk that its
    // removal frees).
    void FailAfter(std::uintmax_t bytes, int error, std::filesystem::path blocker = {}) {
        fault_ = Fault{bytes, error, std::move(blocker)};
    }

  private:
    struct Fault {
        std::uintmax_t bytes;
        int error;
        std::filesystem::path blocker;
    };
    int writeOut(const char* data, std::size_t size);
    int fail(int error);

    int fd_ = -1;
    int error_ = 0;
    std::string buffer_;
    std::uintmax_t written_ = 0;  // bytes handed to the system
    std::optional<Fault> fault_;
};

// The text of an errno, such as "No space left on device".
std::string SystemErrorText(int error);

}  // namespace limnex
