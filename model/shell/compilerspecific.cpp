#include "shell/compilerspecific.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex {

namespace {

constexpr std::size_t kTextLength = 250;

// A fixed-length text: cut or blank-padded to length.
std::string blankPadded(std::string text, std::size_t length) {
    text.resize(length, ' ');
    return text;
}

}  // namespace

COMPILERSPECIFIC::COMPILERSPECIFIC(Modules& modules)
    : COMPILERSPECIFIC(modules, std::cout, ::isatty(STDOUT_FILENO) == 1) {}

COMPILERSPECIFIC::COMPILERSPECIFIC(Modules& modules, std::ostream& out, bool isTerminal)
    : modules_(modules), out_(out), isTerminal_(isTerminal) {}

void COMPILERSPECIFIC::SETARGUMENTS(std::vector<std::string> arguments) {
    arguments_ = std::move(arguments);
}

// The run's console mode lives in the shell (IOMODE, set at start-up from the input).
bool COMPILERSPECIFIC::positioned() const {
    return isTerminal_ && (modules_.shell == nullptr || modules_.shell->IOMODE == IoMode::Console);
}

void COMPILERSPECIFIC::moveCursor(int x, int y) {
    cursorX_ = x;
    cursorY_ = y;
    if (positioned()) out_ << "\x1b[" << (y + 1) << ';' << (x + 1) << 'H';
}

void COMPILERSPECIFIC::blankScreen() {
    if (positioned()) out_ << "\x1b[2J";
    moveCursor(0, 0);
}

void COMPILERSPECIFIC::PRINTATCURSORPOS(int x, int y, const std::string& text, int length,
                                        int mode) {
    if (firstCall_) {
        // The display is an 82 x 41 window over a 130-column buffer; a terminal keeps
        // its own size, so the set-up only starts from a clean screen.
        firstCall_ = false;
        blankScreen();
    }
    switch (mode) {
        case 1:
            moveCursor(0, y);
            break;
        case 2: {
            moveCursor(x, y);
            const auto shown = text.substr(0, static_cast<std::size_t>(std::max(length, 0)));
            out_ << ' ' << shown << '\n';
            out_.flush();
            break;
        }
        case 3:
            blankScreen();
            out_.flush();
            break;
        default:
            break;
    }
}

void COMPILERSPECIFIC::PRINTMESSAGE(const std::string& text, int y) {
    // Blanking the row only makes sense where rows exist; on a plain stream it would
    // add an empty line before every message.
    const auto shown = TrimRight(text);
    if (!positioned()) {
        // A plain stream has no rows to clear: an empty text shows nothing.
        if (!shown.empty()) PRINTATCURSORPOS(0, y, shown, static_cast<int>(shown.size()), 2);
        return;
    }
    PRINTATCURSORPOS(0, y, std::string(80, ' '), 80, 2);
    PRINTATCURSORPOS(0, y, shown, static_cast<int>(shown.size()), 2);
}

void COMPILERSPECIFIC::SETCURSORPOS(int /*x*/, int y) {
    PRINTATCURSORPOS(0, y, "", 0, 1);
}

void COMPILERSPECIFIC::CLRSCREEN() {
    PRINTATCURSORPOS(0, 0, "", 0, 3);
}

void COMPILERSPECIFIC::WARNING() {
    if (isTerminal_) out_ << '\a' << std::flush;
}

std::string COMPILERSPECIFIC::GETPROJECT() const {
    // Padded but never cut: the run id is the end of the argument, and a path in a deep
    // folder is longer than the fixed text.
    std::string argument = arguments_.size() > 1 ? arguments_[1] : std::string();
    if (argument.size() < kTextLength) argument.resize(kTextLength, ' ');
    return argument;
}

std::string COMPILERSPECIFIC::GETPROGRAMNAME() const {
    return blankPadded(arguments_.empty() ? std::string() : arguments_[0], kTextLength);
}

std::string COMPILERSPECIFIC::WORKINGDIRECTORY() const {
    std::error_code error;
    const auto path = std::filesystem::current_path(error);
    return blankPadded(error ? std::string() : path.string(), kTextLength);
}

}  // namespace limnex
