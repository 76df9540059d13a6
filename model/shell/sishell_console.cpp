// The shell's console output. The console module does the positioning; before it exists (or
// in a test without one) the positioned display is left out and only plain lines remain.

#include <iostream>

#include "shell/sishell.h"
#if __has_include("shell/compilerspecific.h")
#include "shell/compilerspecific.h"
#define LIMNEX_SHELL_HAS_CONSOLE 1
#endif

namespace limnex {

void SISHELLLMX::consoleBeep() {
#ifdef LIMNEX_SHELL_HAS_CONSOLE
    if (modules_.console) modules_.console->WARNING();
#endif
}

void SISHELLLMX::consoleClear() {
#ifdef LIMNEX_SHELL_HAS_CONSOLE
    if (modules_.console) modules_.console->CLRSCREEN();
#endif
}

void SISHELLLMX::consoleCursorToLine20() {
#ifdef LIMNEX_SHELL_HAS_CONSOLE
    if (modules_.console) modules_.console->SETCURSORPOS(0, 20);
#endif
}

void SISHELLLMX::consoleMessage(std::string_view text, int line) {
#ifdef LIMNEX_SHELL_HAS_CONSOLE
    if (modules_.console) modules_.console->PRINTMESSAGE(std::string(text), line);
#else
    (void)text;
    (void)line;
#endif
}

void SISHELLLMX::standardOutput(std::string_view line) {
    std::cout << line << '\n' << std::flush;
}

}  // namespace limnex
