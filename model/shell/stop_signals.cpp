// Signal dispositions of LIMNEX_M.
#include "shell/stop_signals.h"

#include <signal.h>

#include <initializer_list>

namespace limnex::stopsignals {

namespace {
void noteStopSignal(int signal) {
    Request(signal);
}
}  // namespace

void Install() {
    struct sigaction action {};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes that the signal interrupts go on: the run stops at its next safe point.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        // A signal the run was started to be deaf to stays so: nohup ignores the hangup, a
        // shell ignores the interrupt of its background jobs.
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
    // A console whose reader has gone (a pipe into head) only loses its copy of the log: the
    // run goes on to its normal end, its writes to the console failing without a word.
    sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace limnex::stopsignals
