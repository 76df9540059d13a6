// HYDROLOGY: the discharge file in SOBEK format (<FilSOBEK>.s2l), one upstream discharge per
// shell step, read in the hydrology phase of the greenhouse chain.
#include "hydrology/hydr.h"
#include "hydrology/loading_files.h"
#include "shell/fortran_format.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex {

using namespace loading;

void HYDROLOGY::OPENSOBEKFILE() {
    auto& shell = *m_.shell;
    auto& state = loadingFiles;
    shell.RDSTRING("FilSOBEK", state.FILSOBEK);
    checkFileName(m_, "OpenSobekFile", state.FILSOBEK, "FilSOBEK");
    // The name is held in 32 characters: a longer one is cut and then not found.
    state.sobekHydrology.name = (TrimRight(state.FILSOBEK) + ".s2l").substr(0, 32);
    state.sobekHydrology.unit = openExisting(m_, "OpenSobekFile", state.sobekHydrology.name);
    shell.units().Rewind(state.sobekHydrology.unit);
    skipToFirstRecord(m_, state.sobekHydrology.unit);
    expectPeriodCovered(state, state.sobekHydrology.name, state.sobekHydrology.unit, true);
}

void HYDROLOGY::RDSOBEKRECORD() {
    auto& state = loadingFiles;
    if (state.firstSobekRecord) {
        state.firstSobekRecord = false;
        wlm().CREATEWATERSYSTEMPROPERTY(ws.QBOUUPSWATCRS);
        wlm().CREATEWATERSYSTEMPROPERTY(ws.QBOUUPSWATCRSINP);
    }
    const LoadingUnit& file = state.sobekHydrology;
    std::string line, date;
    double time = 0.0, discharge = 0.0, recordTim = 0.0;
    const bool read = readLine(m_, file.unit, line);
    RecordFields fields(line);
    bool ok = read && fields.number(time) && fields.text(date, LineLength);
    if (ok) recordTim = recordTime(m_, date, file.name, file.unit, line);
    ok = ok && fields.number(discharge);
    if (!ok)
        recordError(m_, "RdSobekRecord", "s2l", FormatRealFit("f8.2", recordTim), file.name,
                    file.unit, !read);
    checkValue(m_, "RdSobekRecord", range::Discharge, discharge, file.name, file.unit, line);
    checkRecordDate(m_, file.name, file.unit, line, date, recordTim);
    // A discharge below 0 takes the water out at the upstream end. The scheme of a single
    // segment lets the water out at its downstream end only: the mass there would grow.
    if (discharge < 0.0 && wlm().GETNUMSEG() == 1)
        io::fatalInFile(
            m_, TrimRight(file.name), "RdSobekRecord",
            "Discharge below 0 in file " + TrimRight(file.name) +
                " (water flowing towards the upstream end) needs NumSeg 2 or more; the run has "
                "NumSeg 1",
            io::lineOfFile(TrimRight(file.name), lineNumber(m_, file.unit), line),
            "A single segment lets the water out at its downstream end only");
    setSys(ws.QBOUUPSWATCRSINPOLD, QBOUUPSWATCRSINP());
    setSys(ws.QBOUUPSWATCRSINP, discharge);
}

}  // namespace limnex
