// The shell's console output. The console module does the positioning; without one (a test)
// only the plain lines on standard output remain.

#include <iostream>

#include "shell/compilerspecific.h"
#include "shell/sishell.h"

namespace limnex {

void SISHELLLMX::consoleBeep() {
    if (modules_.console) modules_.console->WARNING();
}

void SISHELLLMX::consoleClear() {
    if (modules_.console) modules_.console->CLRSCREEN();
}

void SISHELLLMX::consoleCursorToLine20() {
    if (modules_.console) modules_.console->SETCURSORPOS(0, 20);
}

void SISHELLLMX::consoleMessage(std::string_view text, int line) {
    if (modules_.console) modules_.console->PRINTMESSAGE(std::string(text), line);
}

void SISHELLLMX::standardOutput(std::string_view line) {
    std::cout << line << '\n' << std::flush;
}

}  // namespace limnex
