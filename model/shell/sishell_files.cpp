// Run id, file units and the end of a run.

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "shell/sishell.h"

namespace limnex {

namespace {

std::string trimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text;
}

// Without the blanks and tabs at either end.
std::string trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The padding at either end of a text: its blanks and tabs.
void notePadding(std::string_view text, bool& blank, bool& tab) {
    const auto note = [&](char c) { (c == ' ' ? blank : tab) = true; };
    std::size_t begin = 0, end = text.size();
    for (; begin < end && (text[begin] == ' ' || text[begin] == '\t'); ++begin) note(text[begin]);
    for (; end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'); --end)
        note(text[end - 1]);
}

// The padding of a refused file name as the messages name it: a tab is not a blank.
struct PaddingWords {
    const char *one, *kind, *the;
};
PaddingWords paddingWords(bool blank, bool tab) {
    if (blank && tab) return {"blanks and tabs", "blanks and tabs", "the blanks and tabs"};
    if (tab) return {"a tab", "tabs", "the tab"};
    return {"a blank", "blanks", "the blank"};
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
    units_.OnFailure([this](const FileFailure& failure) { onFileFailure(failure); });
}

void SISHELLLMX::onFileFailure(const FileFailure& failure) {
    if (collectFailures_) {
        if (!collected_) collected_ = failure;
        return;
    }
    FILEFAILURE(failure);
}

void SISHELLLMX::FILEFAILURE(const FileFailure& failure) {
    const std::string name = failure.file.string();
    std::string line1;
    switch (failure.action) {
        case FileFailure::Action::Create:
            line1 = "Cannot create file " + name;
            break;
        case FileFailure::Action::Write:
            line1 = "Cannot write file " + name;
            break;
        case FileFailure::Action::Close:
            line1 = "Cannot complete file " + name;
            break;
    }
    showErrorAlways_ = true;
    errorInNoFile_ = true;
    FATALERROR(-1, "FileLayer", line1, SystemErrorText(failure.error),
               "The results of this run are incomplete");
}

std::optional<FileFailure> SISHELLLMX::closeUnits(bool keepErrorFile) {
    return collectingFailures([&] {
        const std::vector<int> open = units_.OpenUnits();
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (keepErrorFile && *it == files::UnitErrors) continue;
            units_.Close(*it);
        }
    });
}

namespace {
constexpr std::string_view kFixedScratchFiles[] = {
    files::ShellTmpFile, files::EventTmpFile,  files::PecSwTmpFile, files::PecSedTmpFile,
    files::MeteoTmpFile, files::AirTemTmpFile, files::TargetTmpFile};
}  // namespace

bool SISHELLLMX::isScratchFile(std::string_view name, bool normalEnd) const {
    // Every end removes the scratch files of the run, the error end too (except the water
    // temperatures of an unfinished temperature phase, kept to show how far it came, unless
    // the run was stopped). The maximum target TWA table stays after a normal end whose
    // report did not copy it.
    return std::find(std::begin(kFixedScratchFiles), std::end(kFixedScratchFiles), name) !=
               std::end(kFixedScratchFiles) ||
           (!normalEnd && name == files::TwaTmpFile) ||
           (stoppedBySignal_ && name == files::WaterTemTmpFile) ||
           std::find(scratchFiles_.begin(), scratchFiles_.end(), name) != scratchFiles_.end();
}

void SISHELLLMX::deleteScratchFiles(bool normalEnd) {
    std::vector<std::string> names(std::begin(kFixedScratchFiles), std::end(kFixedScratchFiles));
    names.insert(names.end(),
                 {std::string(files::TwaTmpFile), std::string(files::WaterTemTmpFile)});
    names.insert(names.end(), scratchFiles_.begin(), scratchFiles_.end());
    for (const std::string& name : names) {
        if (isScratchFile(name, normalEnd) && fileExists(name)) DELETEFILEBYNAME(name);
    }
}

void SISHELLLMX::removeScratchFiles() {
    collectingFailures([&] {
        for (int unit : units_.OpenUnits()) {
            const std::string name = units_.FileName(unit).filename().string();
            if (isScratchFile(name, false)) units_.CloseAndDelete(unit);
        }
        deleteScratchFiles(false);
    });
}

void SISHELLLMX::addScratchFile(std::string name) {
    if (std::find(scratchFiles_.begin(), scratchFiles_.end(), name) == scratchFiles_.end())
        scratchFiles_.push_back(std::move(name));
}

SISHELLLMX::~SISHELLLMX() = default;

void SISHELLLMX::LOCKWORKINGFOLDER() {
    const std::string lockFile(files::LockFile);
    std::vector<std::string> reason;
    switch (folderLock_.Take(".", lockFile)) {
        case WorkingFolderLock::Result::Taken:
            return;
        case WorkingFolderLock::Result::Busy:
            standardOutput(" Another run of LIMNEX is using this working folder");
            standardOutput(" Wait for it to end, or start this run in a folder of its own");
            throw LimnexStop(LimnexStop::Kind::EarlyStop, -1,
                             "Working folder in use - no error file generated");
        case WorkingFolderLock::Result::NotAFile:
            // A FIFO there would hold every run in its open for ever.
            reason = {" " + lockFile + " is not a regular file",
                      " Remove it, or start this run in a folder of its own"};
            break;
        case WorkingFolderLock::Result::Failed:
            reason = {" " + lockFile + ": " + SystemErrorText(folderLock_.Error())};
            break;
    }
    standardOutput(" Cannot lock the working folder");
    for (const std::string& line : reason) standardOutput(line);
    throw LimnexStop(LimnexStop::Kind::EarlyStop, -1,
                     "Working folder cannot be locked - no error file generated");
}

void SISHELLLMX::REMOVEEARLIERMARKER() {
    // Every file of the working folder whose name is the marker's in any letter case: the
    // model writes it as "limnex.ok", callers have looked for it as "Limnex.ok". A folder that
    // can be written but not read is not listed: there the written spelling is removed.
    namespace fs = std::filesystem;
    const std::string written(files::MarkerFile);
    std::vector<fs::path> markers{written};
    std::error_code error;
    for (auto entry = fs::directory_iterator(".", error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name == written || name.size() != written.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(name[k])) == written[k];
        if (same) markers.emplace_back(name);
    }
    for (const fs::path& marker : markers) {
        fs::remove(marker, error);
        if (!error) continue;
        // The old marker would stand beside this run's results, or beside none: nothing is
        // computed here.
        standardOutput(" Cannot remove " + marker.string() +
                       ", the success marker of an earlier run: " + SystemErrorText(error.value()));
        standardOutput(" Remove it, or start this run in a folder where it may be removed");
        throw LimnexStop(LimnexStop::Kind::EarlyStop, -1,
                         "Marker of an earlier run cannot be removed - no error file generated");
    }
}

void SISHELLLMX::SETPROJECT(std::string argument) {
    // Kept whole: only the run id at its end has a length limit.
    project_ = std::move(argument);
    argument_ = project_;
    projectSet_ = true;
    runIdDone_ = false;
}

std::string SISHELLLMX::GETRUN() {
    if (!runIdDone_) {
        // The run starts here: a marker left by an earlier run must not pass for this one's,
        // even when this run is refused.
        DELETEFILEBYNAME(files::MarkerFile);
        const std::string argument = projectSet_ ? project_ : std::string();
        // On Linux either separator ends the folder part of the argument.
        const auto slash = argument.find_last_of("/\\");
        // The file name as the argument gives it, blanks and all.
        const std::string named =
            slash == std::string::npos ? argument : argument.substr(slash + 1);
        std::string project = trimBlanks(named);
        const auto dot = project.find('.');
        if (dot != std::string::npos) {
            if (project.substr(dot) != files::ExtInput) {
                standardOutput(" Extension of input file should be " +
                               std::string(files::ExtInput));
                throw LimnexStop(LimnexStop::Kind::EarlyStop, -1, "");
            }
            project.erase(dot);
        }
        project = trimBlanks(project);
        // The files of a run are named after its id without blanks at either end: a name with
        // a blank before or after it, or after its extension, would run the input of another
        // name.
        if (!project.empty() && named != project &&
            named != project + std::string(files::ExtInput)) {
            const std::string runs = project + std::string(files::ExtInput);
            const std::string runName = named.substr(0, named.find('.'));
            const bool aroundRunName = runName != trimBlanks(runName);
            bool blank = false, tab = false;
            notePadding(named, blank, tab);
            const std::string trimmed = trimBlanks(named);
            notePadding(trimmed.substr(0, trimmed.find('.')), blank, tab);
            const PaddingWords words = paddingWords(blank, tab);
            standardOutput(" Input file name \"" + named + "\": " +
                           (aroundRunName ? "its run name begins or ends with " : "it ends with ") +
                           words.one + (aroundRunName ? "" : " after its extension"));
            standardOutput(" A run name is taken without such " + std::string(words.kind) +
                           ", so this would run " + runs + ", another file");
            standardOutput(" Rename the input file without " + std::string(words.the) +
                           ", and start LIMNEX_M with the new name");
            throw LimnexStop(LimnexStop::Kind::EarlyStop, -1, "");
        }
        for (char c : project) {
            if (!allowedRunIdCharacter(c)) {
                standardOutput(" Invalid character in run name");
                standardOutput(
                    " Only letters a-z and A-Z, digits 0-9, underscore and blank allowed");
                throw LimnexStop(LimnexStop::Kind::EarlyStop, -1, "");
            }
        }
        // Every file of the run is named after the whole run id: a longer one, cut, would
        // name another run's files.
        if (project.size() > static_cast<std::size_t>(MaxRunIdLength)) {
            standardOutput(" Run name too long: " + std::to_string(project.size()) + " characters");
            standardOutput(" At most " + std::to_string(MaxRunIdLength) + " characters allowed");
            throw LimnexStop(LimnexStop::Kind::EarlyStop, -1, "");
        }
        project_ = project;
        runIdDone_ = true;
    }
    // No argument, a folder alone or an extension alone: no run id.
    if (project_.empty()) {
        consoleBeep();
        // An argument is named with what it lacks.
        if (projectSet_ && !argument_.empty()) {
            const auto last = argument_.find_last_not_of(" \t");
            const bool folderAlone =
                last != std::string::npos && (argument_[last] == '/' || argument_[last] == '\\');
            standardOutput(" The argument \"" + argument_ + "\" " +
                           (folderAlone ? "ends with a folder separator (/ or \\): it names a "
                                          "folder, not an input file"
                                        : "holds no run name"));
        }
        standardOutput("* Error: Improper model call. Model should be called as follows:");
        standardOutput("* ");
        standardOutput("* Limnex model RunId");
        standardOutput("* ");
        standardOutput("* where RunId is the name of the lmx file without extension.");
        standardOutput("* ");
        throw LimnexStop(LimnexStop::Kind::EarlyStop, -1, "Please specify a RunID");
    }
    runId_ = project_;
    return runId_;
}

void SISHELLLMX::OPENINPUTFILE() {
    namespace fs = std::filesystem;
    const std::string input = RUNFILE(files::ExtInput);
    std::error_code error;
    const std::string workingFolder = fs::current_path(error).string();
    // The file the argument names: its folder (either separator) and the run's input.
    const std::string argument = trimRight(argument_);
    const auto slash = argument.find_last_of("/\\");
    // The messages name the folder as the argument gives it; the file system is asked with
    // "/" for either separator.
    const std::string given =
        slash == std::string::npos ? std::string() : argument.substr(0, slash + 1);
    std::string folder = given;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    const std::string named = folder + input;
    const auto cannotOpen = [&](const std::string& reason) {
        const std::string where = folder.empty() ? " in the working folder " + workingFolder : "";
        throw LimnexStop(LimnexStop::Kind::EarlyStop, 0,
                         "Illegal run id - no error file generated\n Cannot open input file " +
                             given + input + where + ": " + reason);
    };
    // Every file of the run is read and written in the working folder: the input of another
    // folder would not be the one that runs.
    if (!folder.empty() && !fs::equivalent(folder, ".", error)) {
        if (!fs::exists(named, error)) cannotOpen(UnreadableFileReason(named));
        standardOutput(" Input file " + given + input + " is not in the working folder " +
                       workingFolder);
        standardOutput(" A run reads and writes all its files in the working folder");
        standardOutput(" Start LIMNEX_M in the folder " + given + " with the argument " + input);
        throw LimnexStop(LimnexStop::Kind::EarlyStop, 0,
                         "Input file not in the working folder - no error file generated");
    }
    if (!units_.OpenExisting(files::UnitInput, input)) cannotOpen(UnreadableFileReason(input));
}

std::string SISHELLLMX::RUNFILE(std::string_view extension) {
    return files::runFile(runId_.empty() ? GETRUN() : runId_, extension);
}

void SISHELLLMX::OPENAFTERDELETE(int unit, const std::string& filename) {
    // Opening anew truncates; a failure is not reported, the run writes nothing there.
    units_.OpenNew(unit, filename);
}

void SISHELLLMX::OPENREUSABLEOUTPUT(int unit, const std::string& filename) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(filename, error);
    // A folder is left to the open, which refuses it.
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
        fs::remove(filename, error);
        if (error) FILEFAILURE({filename, FileFailure::Action::Create, error.value()});
    }
    OPENAFTERDELETE(unit, filename);
    reusableOutputs_.push_back(filename);
}

bool SISHELLLMX::isEmptyFile(const std::string& name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(name, ec) &&
           std::filesystem::file_size(name, ec) == 0 && !ec;
}

void SISHELLLMX::deleteUnfinishedOutputs() {
    // A phase puts its complete file in place under this name (header lines first), so an
    // empty file is still the one start-up made.
    for (const std::string& name : reusableOutputs_) {
        if (isEmptyFile(name)) DELETEFILEBYNAME(name);
    }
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
    errorInNoFile_ = true;
    FATALERROR(-1, "FreeFil", "Cannot find a free file", "There may be too many opened files");
}

void SISHELLLMX::REMOVEOUTFILES() {
    if (OPTDELOUTPUT()) {
        DELETEFILEBYUNIT(files::UnitOutput);
        DELETEFILEBYUNIT(files::UnitLog);
    }
}

void SISHELLLMX::CLOSEALLFILES(int code) {
    runEnding_ = true;
    const bool normalEnd = code == 0 || code == 99;
    if (!normalEnd) {
        consoleBeep();
        // Nothing more can be lost: failures of this end are not reported again.
        collectingFailures([&] {
            try {
                REMOVEOUTFILES();
            } catch (const LimnexStop&) {
                // The error was written to .ERR; the second attempt inside this end uses No.
            }
            closeUnits(false);
            deleteScratchFiles(false);
            deleteUnfinishedOutputs();
        });
        consoleCursorToLine20();
        folderLock_.Release();
        standardOutput("An error occurred - program stopped");
        return;
    }

    // An error while reading OptDelOutFiles ends the run from here through the error end.
    REMOVEOUTFILES();
    // Every result must be complete before the error file goes and the marker comes: a file
    // that cannot be closed without error ends the run as an error (its message goes to the
    // error file, which is still open).
    if (auto failure = closeUnits(true)) FILEFAILURE(*failure);
    if (code == 0) {
        if (units_.IsOpen(files::UnitErrors)) {
            units_.CloseAndDelete(files::UnitErrors);
        } else if (!runId_.empty()) {
            DELETEFILEBYNAME(RUNFILE(files::ExtErrors));
        }
    } else if (auto failure = closeUnits(false)) {
        FILEFAILURE(*failure);
    }
    deleteScratchFiles(true);

    // The marker, last; a marker that could not be written whole is removed again.
    const std::string marker(files::MarkerFile);
    if (auto failure = collectingFailures([&] {
            if (units_.OpenNew(files::UnitMarker, marker)) {
                units_.WriteLine(files::UnitMarker, files::MarkerText);
                units_.Close(files::UnitMarker);
            }
        })) {
        units_.CloseAndDelete(files::UnitMarker);
        DELETEFILEBYNAME(marker);
        FILEFAILURE(*failure);
    }
    if (IOMODE == IoMode::Console) consoleClear();
    consoleCursorToLine20();
    folderLock_.Release();
    standardOutput("End of program");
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
    STOPIFSIGNALLED();
    // The whole line: a value beyond a fixed width is read, never cut off unseen.
    return units_.ReadLine(unit, line);
}

}  // namespace limnex
