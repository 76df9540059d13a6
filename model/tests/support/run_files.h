#pragma once
// In-process tests of the model modules: the run's files as start-up leaves them, in the
// current (temporary) folder, for the input file <runId>.lmx that the test has written.

#include <string>

#include "shell/sishell.h"
#include "shell/sishell_files.h"

namespace limnex::testing {

inline void OpenRunFiles(SISHELLLMX& shell, const std::string& runId = "run") {
    shell.IOMODE = IoMode::StdOut;  // plain console lines
    shell.SETPROJECT(runId + ".lmx");
    shell.GETRUN();
    shell.units().OpenExisting(files::UnitInput, runId + ".lmx");
    shell.units().OpenNew(files::UnitOutput, runId + ".out");
    shell.units().OpenNew(files::UnitLog, runId + ".log");
    shell.units().OpenNew(files::UnitErrors, runId + ".ERR");
}

}  // namespace limnex::testing
