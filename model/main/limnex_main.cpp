// LIMNEX_M: the surface-water fate model. One argument, the path of <run id>.lmx; all
// files are read and written in the working folder. The exit status is 0 after a
// normal end and after a stopped run alike: limnex.ok is the only success signal.
#include <unistd.h>

#include <new>
#include <string>
#include <vector>

#include "main/limnex.h"
#include "shell/stop_signals.h"

namespace {

// A fixed text on standard output, written without memory of its own.
void writeConsole(const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

}  // namespace

int main(int argc, char** argv) {
    limnex::stopsignals::Install();
    try {
        limnex::LIMNEX run(std::vector<std::string>(argv, argv + argc));
        run.RUNTOEND();
    } catch (const std::bad_alloc&) {
        // Not even the run object, or its error end, found the memory it needs.
        static constexpr char text[] = "Not enough memory to run LIMNEX - program stopped\n";
        writeConsole(text, sizeof text - 1);
    } catch (...) {
        static constexpr char text[] = "An error occurred - program stopped\n";
        writeConsole(text, sizeof text - 1);
    }
    return 0;
}
