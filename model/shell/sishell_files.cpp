// Run id, file units and the end of a run.

#include <algorithm>
#include <filesystem>

#include "shell/sishell.h"

namespace limnex {

namespace {

std::string trimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

bool allowedRunIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ' ';
}

bool fileExists(std::string_view name) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(name), ec);
}

}  // namespace

SISHELLLMX::SISHELLLMX(Modules& modules)
    : modules_(modules), wallClock_(std::make_unique<SystemWallClock>()) {
    CREATECHARARRAY(WORD, 500);
}

SISHELLLMX::~SISHELLLMX() = default;

void SISHELLLMX::LOCKWORKINGFOLDER() {
    switch (folderLock_.Take(".", std::string(files::LockFile))) {
        case WorkingFolderLock::Result::Taken:
            return;
        case WorkingFolderLock::Result::Busy:
            standardOutput(" Another run of LIMNEX is using this working folder");
            standardOutput(" Wait for it to end, or start this run in a folder of its own");
            throw LimnexStop(LimnexStop::Kind::EarlyStop, -1,
                             "Working folder in use - no error file generated");
        case WorkingFolderLock::Result::Failed:
            standardOutput(" Cannot lock the working folder");
            throw LimnexStop(LimnexStop::Kind::EarlyStop, -1,
                             "Working folder cannot be locked - no error file generated");
    }
}

void SISHELLLMX::SETPROJECT(std::string argument) {
    // Kept whole: only the run id at its end has a length limit.
    project_ = std::move(argument);
    projectSet_ = true;
    runIdDone_ = false;
}

std::string SISHELLLMX::GETRUN() {
    if (!runIdDone_) {
        // The run starts here: a marker left by an earlier run must not pass for this one's,
        // even when this run is refused.
        DELETEFILEBYNAME(files::MarkerFile);
        std::string project = projectSet_ ? trimRight(project_) : std::string();
        // On Linux either separator ends the folder part of the argument.
        const auto slash = project.find_last_of("/\\");
        if (slash != std::string::npos) {
            project.erase(0, slash + 1);
            project.erase(0, std::min(project.find_first_not_of(' '), project.size()));
        }
        const auto dot = project.find('.');
        if (dot != std::string::npos) {
            if (project.substr(dot) != files::ExtInput) {
                standardOutput(" Extension of input file should be " +
                               std::string(files::ExtInput));
                throw LimnexStop(LimnexStop::Kind::EarlyStop, -1, "");
            }
            project.erase(dot);
        }
        project = trimRight(project);
        for (char c : project) {
            if (!allowedRunIdCharacter(c)) {
                standardOutput(" Invalid character in run name");
                standardOutput(" Only alphanumeric characters and underscore allowed");
                throw LimnexStop(LimnexStop::Kind::EarlyStop, -1, "");
            }
        }
        project_ = project;
        runIdDone_ = true;
    }
    // No argument, a folder alone, an extension alone or a leading blank: no run id.
    if (project_.empty() || project_.front() == ' ') {
        consoleBeep();
        standardOutput("* Error: Improper model call. Model should be called as follows:");
        standardOutput("* ");
        standardOutput("* Limnex model RunId");
        standardOutput("* ");
        standardOutput("* where RunId is the name of the lmx file without extension.");
        standardOutput("* ");
        throw LimnexStop(LimnexStop::Kind::EarlyStop, -1, "Please specify a RunID");
    }
    runId_ = trimRight(project_.substr(0, MaxRunIdLength));
    return runId_;
}

std::string SISHELLLMX::RUNFILE(std::string_view extension) {
    return files::runFile(runId_.empty() ? GETRUN() : runId_, extension);
}

void SISHELLLMX::OPENAFTERDELETE(int unit, const std::string& filename) {
    // Opening anew truncates; a failure is not reported, the run writes nothing there.
    units_.OpenNew(unit, filename);
}

void SISHELLLMX::GETPATH(const std::string& fullname, std::string& path) const {
    const auto separator = fullname.find_last_of("/\\");
    path = separator == std::string::npos ? std::string() : fullname.substr(0, separator + 1);
}

void SISHELLLMX::DELETEFILEBYNAME(std::string_view name) {
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(name), ec);
}

void SISHELLLMX::DELETEFILEBYUNIT(int unit) {
    if (units_.IsOpen(unit)) units_.CloseAndDelete(unit);
}

int SISHELLLMX::FREEFIL() {
    if (auto unit = units_.FreeUnit()) return *unit;
    FATALERROR(-1, "FreeFil", "Cannot find a free file", "There may be too many opened files");
}

void SISHELLLMX::REMOVEOUTFILES() {
    if (OPTDELOUTPUT()) {
        DELETEFILEBYUNIT(files::UnitOutput);
        DELETEFILEBYUNIT(files::UnitLog);
    }
}

void SISHELLLMX::CLOSEALLFILES(int code) {
    const bool normalEnd = code == 0 || code == 99;
    if (normalEnd) {
        if (code == 0) {
            if (units_.IsOpen(files::UnitErrors)) {
                units_.CloseAndDelete(files::UnitErrors);
            } else if (!runId_.empty()) {
                DELETEFILEBYNAME(RUNFILE(files::ExtErrors));
            }
        }
        // An error while reading OptDelOutFiles ends the run from here through the error end.
        REMOVEOUTFILES();
    } else {
        consoleBeep();
        try {
            REMOVEOUTFILES();
        } catch (const LimnexStop&) {
            // The error was written to .ERR; the second attempt inside this end uses No.
        }
    }

    const std::vector<int> open = units_.OpenUnits();
    for (auto it = open.rbegin(); it != open.rend(); ++it) units_.Close(*it);

    if (normalEnd) {
        for (std::string_view name :
             {files::ShellTmpFile, files::EventTmpFile, files::PecSwTmpFile, files::PecSedTmpFile,
              files::MeteoTmpFile, files::AirTemTmpFile, files::TargetTmpFile}) {
            if (fileExists(name)) DELETEFILEBYNAME(name);
        }
        units_.OpenNew(files::UnitMarker, std::string(files::MarkerFile));
        units_.WriteLine(files::UnitMarker, files::MarkerText);
        units_.Close(files::UnitMarker);
        if (IOMODE == IoMode::Console) consoleClear();
        consoleCursorToLine20();
        folderLock_.Release();
        standardOutput("End of program");
    } else {
        for (std::string_view name : {files::ShellTmpFile, files::EventTmpFile}) {
            if (fileExists(name)) DELETEFILEBYNAME(name);
        }
        consoleCursorToLine20();
        folderLock_.Release();
        standardOutput("An error occurred - program stopped");
    }
}

int SISHELLLMX::ENDAFTERSTOP(const LimnexStop& stop) {
    if (stop.kind() == LimnexStop::Kind::ErrorEnd) {
        CLOSEALLFILES(stop.code());
    } else if (*stop.what() != '\0') {
        standardOutput(stop.what());
    }
    return 0;
}

void SISHELLLMX::writeLine(int unit, std::string_view line) {
    if (units_.IsOpen(unit)) units_.WriteLine(unit, line);
}

ReadStatus SISHELLLMX::readRecordLine(int unit, std::string& line) {
    const ReadStatus status = units_.ReadLine(unit, line);
    if (status == ReadStatus::Ok && line.size() > static_cast<std::size_t>(MaxLineLength))
        line.resize(MaxLineLength);
    return status;
}

}  // namespace limnex
