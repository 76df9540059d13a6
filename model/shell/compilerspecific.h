#pragma once
// The model's thin layer over the platform: the console (positioned text, clearing,
// beep), the command line and the working directory.
//
// The console is positioned with ANSI escape sequences only when standard output is a
// terminal and the run's console mode asks for the positioned display (IoMode::Console);
// otherwise every text is written as a plain line, so logs and pipes stay readable.
// Starting other programs is not part of this layer: the model never does it.

#include <iosfwd>
#include <string>
#include <vector>

#include "shell/codes.h"
#include "shell/modules.h"

namespace limnex {

class COMPILERSPECIFIC {
  public:
    // out and isTerminal default to standard output and whether it is a terminal.
    explicit COMPILERSPECIFIC(Modules& modules);
    COMPILERSPECIFIC(Modules& modules, std::ostream& out, bool isTerminal);

    // The command line of the run: argument 0 is the program, argument 1 the input.
    void SETARGUMENTS(std::vector<std::string> arguments);

    // Console primitive. MoveToRow: cursor to (0, y). WriteLine: cursor to (x, y), then the
    // text as one line, preceded by one blank. Clear: clear the console.
    void PRINTATCURSORPOS(int x, int y, const std::string& text, int length, CursorMode mode);
    // Blanks row y (80 columns), then writes the text trimmed of trailing blanks there.
    void PRINTMESSAGE(const std::string& text, int y);
    // Cursor to column 0 of row y; x is not used.
    void SETCURSORPOS(int x, int y);
    void CLRSCREEN();
    // The warning beep (a terminal bell; nothing when not on a terminal).
    void WARNING();

    // Command-line argument 1, blank-padded to 250 characters (blank when absent); a longer
    // argument is returned whole.
    std::string GETPROJECT() const;
    // Command-line argument 1 as given, blanks at its ends included (empty when absent).
    std::string ARGUMENT() const { return arguments_.size() > 1 ? arguments_[1] : std::string(); }
    // Command-line argument 0, blank-padded to 250 characters.
    std::string GETPROGRAMNAME() const;
    // The working directory, blank-padded to 250 characters.
    std::string WORKINGDIRECTORY() const;

  private:
    bool positioned() const;
    void moveCursor(int x, int y);
    void blankScreen();

    Modules& modules_;
    std::ostream& out_;
    bool isTerminal_;
    bool firstCall_ = true;
    int numRows_ = 41;
    int numColumns_ = 130;
    int cursorX_ = 0;
    int cursorY_ = 0;
    std::vector<std::string> arguments_;
};

}  // namespace limnex
