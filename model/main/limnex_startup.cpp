// Start-up of a run: model identity, the file set, the run header and the run-time
// report.
#include <chrono>
#include <ctime>

#include "main/limnex.h"
#include "main/limnex_internal.h"
#include "main/limnex_owned.h"
#include "shell/fortran_format.h"
#include "shell/sishell_error.h"
#include "shell/sishell_files.h"

namespace limnex {

using namespace mainprog;

namespace {

const std::string kRule = "* " + std::string(78, '-');
constexpr const char* kCallingPrograms = "ZENTRO VELMOR SORAM Marela";

}  // namespace

void LIMNEX::SETMODELSTAMP() {
    MODELDATE = "19-Jan-2016";
    MODELVERSION = "3.3.5";
    CALLINGPROGRAMVERSION.clear();
}

void LIMNEX::OPENLIMNEXFILES() {
    auto& shell = *modules_.shell;
    auto& units = shell.units();

    SISHELLLMX::CREATECHARARRAY(shell.WORD, 500);
    // The folder belongs to this run before anything in it is deleted or opened.
    shell.LOCKWORKINGFOLDER();
    shell.REMOVEEARLIERMARKER();

    const LocalTime now = shell.wallClock().now();
    // Texts of the system date: 2, 2 and 4 digits, leading zeros included.
    runDay_ = FormatInteger("i2.2", now.day);
    runMonth_ = FormatInteger("i2.2", now.month);
    runYear_ = FormatInteger("i4.4", now.year);

    // As given: blanks around the file name would make it name another run's input.
    shell.SETPROJECT(modules_.console->ARGUMENT());
    shell.GETRUN();
    shell.OPENINPUTFILE();

    // The console mode: a line holding IOMode_StdOut anywhere, comments included,
    // selects the plain display.
    shell.IOMODE = IoMode::Console;
    std::string line;
    units.Rewind(files::UnitInput);
    while (units.ReadLine(files::UnitInput, line) == ReadStatus::Ok) {
        if (line.substr(0, 250).find("IOMode_StdOut") != std::string::npos)
            shell.IOMODE = IoMode::StdOut;
    }
    units.Rewind(files::UnitInput);

    for (const auto& [unit, extension] : {std::pair{files::UnitErrors, files::ExtErrors},
                                          {files::UnitWarnings, files::ExtWarnings},
                                          {files::UnitOutput, files::ExtOutput},
                                          {files::UnitLog, files::ExtLog},
                                          {files::UnitSummary, files::ExtSummary}}) {
        openOutputFile(unit, shell.RUNFILE(extension));
    }

    int index = 0;
    shell.RDOPTION("CallingProgram", kCallingPrograms, index);
    shell.CALLINGPROGRAM = static_cast<CallingProgram>(index);
    static constexpr const char* kNames[] = {"ZENTRO", "VELMOR", "SORAM", "Marela"};
    CALLINGPROGRAMNAME = kNames[index - 1];
    std::string version;
    shell.RDSTRING("CallingProgramVersion", version);
    CALLINGPROGRAMVERSIONRAW = version.substr(0, 32);
    CALLINGPROGRAMVERSION = TrimBoth(CALLINGPROGRAMVERSIONRAW);

    LIMNEXHEADER(Status::Initialise);
    for (const int unit : {files::UnitOutput, files::UnitLog, files::UnitSummary}) {
        writeHeaderLines(unit);
    }

    if (isAnyOf(shell.OPTHYD(), OptHyd::OnLine, OptHyd::Only)) {
        shell.OPENREUSABLEOUTPUT(files::UnitHydrology, shell.RUNFILE(files::ExtHydrology));
    }
    if (isAnyOf(shell.OPTTEM(), OptTem::OnLine, OptTem::Only)) {
        shell.OPENREUSABLEOUTPUT(files::UnitTemperature, shell.RUNFILE(files::ExtTemperature));
    }
    shell.RDTIMERS();
    shell.CPU_TIME(startSeconds_);
}

void LIMNEX::openOutputFile(int unit, const std::string& name) {
    auto& shell = *modules_.shell;
    // A result file that cannot be made is a fatal error of the file layer, naming the file
    // and the reason: the run must not end as if it succeeded.
    shell.OPENAFTERDELETE(unit, name);
}

void LIMNEX::writeHeaderLines(int unit) {
    auto& shell = *modules_.shell;
    auto& units = shell.units();
    const auto write = [&](const std::string& text) { units.WriteLine(unit, text); };
    const std::string name = TrimRight(CALLINGPROGRAMNAME);
    const std::string modelVersion = "* LIMNEX model version    : " + TrimRight(MODELVERSION);

    write(kRule);
    if (unit == files::UnitSummary) write("* LIMNEX REPORT: Header");
    switch (callingProgram()) {
        case CallingProgram::Zentro:
            write("* " + name + "  LIMNEX version   : " + CALLINGPROGRAMVERSION);
            write(modelVersion);
            break;
        case CallingProgram::Velmor:
            write(modelVersion + "-A");
            break;
        case CallingProgram::Soram:
            write("* " + name + " version             : " + CALLINGPROGRAMVERSION);
            write(modelVersion);
            break;
        case CallingProgram::Marela:
            write("* " + name + " LIMNEX version    : " + CALLINGPROGRAMVERSION);
            write(modelVersion);
            break;
        default:
            break;
    }
    write("* LIMNEX created on       : " + TrimRight(MODELDATE));
    write("* ");
    write("* Working directory       : " + TrimRight(modules_.console->WORKINGDIRECTORY()));
    write("* Run ID                  : " + TrimRight(shell.GETRUN()));
    write("* Input file generated on : " + runDay_ + "-" + runMonth_ + "-" + runYear_);
    write(kRule);
    write("* ");
}

void LIMNEX::LIMNEXHEADER(Status status) {
    auto& console = *modules_.console;
    auto& shell = *modules_.shell;
    if (status == Status::Initialise) {
        const std::string workingDirectory =
            " Working directory: " + TrimRight(console.WORKINGDIRECTORY());
        if (ioMode() != IoMode::Console) return;
        console.CLRSCREEN();
        const std::string name = TrimRight(CALLINGPROGRAMNAME);
        // The model's name in large letters; rows 5 and 6 carry the caller and the date
        // behind 56 columns of drawing.
        const auto drawing = [](std::string row) {
            row.resize(56, ' ');
            return row;
        };
        const std::string banner[] = {
            " #       ###  #     #  #     #  #######  #     #",
            " #        #   ##   ##  ##    #  #         #   #",
            " #        #   # # # #  # #   #  #          # #",
            " #        #   #  #  #  #  #  #  #####       #",
            drawing(" #        #   #     #  #   # #  #          # #") + name + " LIMNEX_" +
                TrimBoth(CALLINGPROGRAMVERSIONRAW),
            drawing(" #        #   #     #  #    ##  #         #   #") + TrimRight(MODELDATE),
            " ####### ###  #     #  #     #  #######  #     #",
        };
        for (int row = 0; row < 7; ++row) console.PRINTMESSAGE(banner[row], row + 1);
        const std::string rule = " " + std::string(59, '-');
        for (const int row : {8, 10, 15}) console.PRINTMESSAGE(rule, row);
        console.PRINTMESSAGE(workingDirectory, 18);
        return;
    }
    if (status == Status::Finish) {
        int endSeconds = 0;
        shell.CPU_TIME(endSeconds);
        // Counted across midnight: a run that passes it would otherwise report a
        // negative run time.
        const int elapsed = SISHELLLMX::ELAPSEDSECONDS(startSeconds_, endSeconds);
        const int minutes = elapsed / 60;
        const int seconds = elapsed - 60 * minutes;
        if (ioMode() == IoMode::Console) console.PRINTMESSAGE(" End of LIMNEX", 18);
        const std::string text = " The run time was " + FormatInteger("i3", minutes) +
                                 " minutes and " + FormatInteger("i2", seconds) + " seconds";
        if (ioMode() == IoMode::Console) console.PRINTMESSAGE(text, 19);
        auto& units = shell.units();
        // Trailing blanks only: the text's own leading blank stays behind "* ".
        units.WriteLine(files::UnitLog, "* " + TrimRight(text));
        units.WriteLine(files::UnitSummary, "* " + TrimRight(text));
    }
}

}  // namespace limnex
