#pragma once
// The shared error record and the one exception by which a model run stops.

#include <stdexcept>
#include <string>

namespace limnex {

// Filled by any module before SISHELLLMX::PRINTERROR or SISHELLLMX::PRINTWARNING.
// code: -1 fatal, 1 report and continue, -2 warning, or the status of a failed read.
// A line that is empty is not written.
struct ErrorRecord {
    int code = 0;
    std::string routine;
    std::string line[3];
    // The file the error was found in when it is not the input file (a weather, loading or
    // hydrology file ...): the report's header names it instead of <run id>.lmx.
    std::string file;

    // Sets every field, so no line of an earlier report is written again with this one.
    void set(int newCode, std::string newRoutine, std::string line1, std::string line2 = {},
             std::string line3 = {}) {
        code = newCode;
        routine = std::move(newRoutine);
        line[0] = std::move(line1);
        line[1] = std::move(line2);
        line[2] = std::move(line3);
        file.clear();
    }
};

// Thrown to stop a run; nothing in the model calls exit(). The main program catches it and
// hands it to SISHELLLMX::ENDAFTERSTOP, which runs the error end (files closed, .ERR kept,
// no marker) or, for a stop before any file was open, only shows the stop message. Both
// leave the program with exit status 0.
class LimnexStop : public std::runtime_error {
  public:
    enum class Kind {
        ErrorEnd,  // a reported error: the error end of the run follows
        EarlyStop  // a refused command line: no file of the run is open yet
    };

    LimnexStop(Kind kind, int code, const std::string& message)
        : std::runtime_error(message), kind_(kind), code_(code) {}

    Kind kind() const { return kind_; }
    // The code handed to the end of the run (the error record's code for an error end).
    int code() const { return code_; }

  private:
    Kind kind_;
    int code_;
};

}  // namespace limnex
