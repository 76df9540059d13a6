/*
 * Buffers text in memory and hands it to a POSIX file descriptor in large pieces, keeping the
 * first error for good. Write fills the buffer and drains it through Flush, which passes the bytes
 * to the loop in writeOut; failures are recorded in fail. Open starts a fresh count and error
 * state, and Close drains what is left before it gives up the descriptor.
 */
#include "shell/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

namespace limnex {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}  // namespace

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      buffer_(std::move(other.buffer_)),
      written_(other.written_),
      fault_(other.fault_) {}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
        buffer_ = std::move(other.buffer_);
        written_ = other.written_;
        fault_ = other.fault_;
    }
    return *this;
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        Flush();
        ::close(fd_);
    }
}

int OutputFile::Open(const std::filesystem::path& file) {
    if (fd_ >= 0) Close();
    error_ = 0;
    written_ = 0;
    buffer_.clear();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    fd_ = fd;
    buffer_.reserve(kBufferSize);
    return 0;
}

int OutputFile::fail(int error) {
    // Only the first error is stored, so a later one, such as a failed close after a full disk,
    // cannot hide the cause.
    if (error_ == 0) error_ = error;
    return error_;
}

int OutputFile::writeOut(const char* data, std::size_t size) {
    while (size > 0) {
        std::size_t allowed = size;
        if (fault_) {
            std::error_code ec;
            if (!fault_->blocker.empty() && !std::filesystem::exists(fault_->blocker, ec)) {
                fault_.reset();
                continue;
            }
            if (written_ >= fault_->bytes) return fail(fault_->error);
            // The write is shortened to end exactly at the limit. With a limit of 100, 90 bytes
            // written and 30 to go, 10 are written now and the next pass fails.
            allowed =
                static_cast<std::size_t>(std::min<std::uintmax_t>(size, fault_->bytes - written_));
        }
        const ssize_t n = ::write(fd_, data, allowed);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        written_ += static_cast<std::uintmax_t>(n);
    }
    return 0;
}

int OutputFile::Write(std::string_view text) {
    if (fd_ < 0) return fail(EBADF);
    if (error_ != 0) return error_;
    // The buffer never grows past kBufferSize. Text that would overflow it first forces a flush,
    // which keeps the order of the bytes; text of 65536 bytes or more then skips the buffer.
    if (buffer_.size() + text.size() > kBufferSize) {
        if (Flush() != 0) return error_;
        if (text.size() >= kBufferSize) return writeOut(text.data(), text.size());
    }
    buffer_.append(text);
    return 0;
}

int OutputFile::Flush() {
    if (fd_ < 0) return fail(EBADF);
    if (error_ != 0) return error_;
    const int error = writeOut(buffer_.data(), buffer_.size());
    buffer_.clear();
    return error;
}

int OutputFile::Close() {
    if (fd_ < 0) return error_;
    Flush();
    // An interrupted close is not retried: Linux has already released the descriptor, and its
    // number may belong to another file.
    if (::close(fd_) != 0 && errno != EINTR) fail(errno);
    fd_ = -1;
    buffer_.clear();
    buffer_.shrink_to_fit();
    return error_;
}

std::string SystemErrorText(int error) {
    return std::generic_category().message(error);
}

}  // namespace limnex
