#pragma once
// The signals by which a user or the desktop stops a run (SIGTERM, SIGINT, SIGHUP), unless the
// run was started with them ignored. Their handler only notes the signal; the run looks at the
// note at its safe points (every step of the phase loops, every water step, every record read)
// and then ends through the fatal-error path, so its scratch files go and no marker is written. A
// file-size limit (SIGXFSZ) is ignored: the write that exceeds it fails and is reported as a write
// error. A closed console pipe (SIGPIPE) is ignored too: the console is only a copy of the log, so
// the run goes on to its normal end and only the console's copy is lost.
//
// A signal handler reaches only static storage, so the note is the one process-wide state
// of the model; it is read and cleared by the shell alone.

#include <csignal>

namespace limnex::stopsignals {

// The signal noted and not yet taken; 0 for none.
inline volatile std::sig_atomic_t pendingSignal = 0;

// Installs the handler for SIGTERM, SIGINT and SIGHUP, except for those of them that are
// ignored when it is called (a run under nohup, a background job of a script), which stay
// ignored; ignores SIGXFSZ and SIGPIPE. Called once by the program at its start; a test
// process that drives runs in-process leaves it out.
void Install();
// Notes a stop request as the handler does (async-signal-safe).
inline void Request(int signal) {
    pendingSignal = signal;
}
// Whether a stop request waits to be taken.
inline bool Pending() {
    return pendingSignal != 0;
}
// Takes the noted signal (0 for none) and clears the note.
inline int Take() {
    const int signal = pendingSignal;
    pendingSignal = 0;
    return signal;
}

}  // namespace limnex::stopsignals
