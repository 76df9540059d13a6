// HYDROLOGY: the soil leaching model's loading files <run id>_<i>.k2l, one per substance.
// File 1 also carries the solute count, the water fluxes and the application lines.
#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "hydrology/loading_files.h"
#include "shell/fortran_format.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex {

using namespace loading;

namespace {
// Opens the loading files, finds the period's first record in each and feeds the water fluxes of
// one record per step to the water layer or the point source. The events purpose fills the
// substance unit and compound lists that the substance purpose later positions, so it must come
// first. The hydrology purpose puts file 1 on a unit of its own, from which RDKORVARECORD reads
// on, one line per call.
constexpr std::string_view kCountMarker = "*  Number of substances:";
constexpr std::string_view kSubstanceMarker = "* Drain flux and concentration data for substance";
constexpr int kMaxFiles = 99;  // the number in the file name has at most two digits

// Trailing blanks of the run id would otherwise end up inside the name: "RUN7  " with 2 gives
// "RUN7_2.k2l".
std::string korvaFileName(Modules& m, int i) {
    return TrimRight(m.shell->GETRUN()) + "_" + std::to_string(i) + ".k2l";
}

// Leaves the unit at the first record later than the start time; running out of records
// before that is fatal with the two lines given.
void positionAfterStart(Modules& m, int unit, const std::string& line1) {
    auto& shell = *m.shell;
    skipToFirstRecord(m, unit);
    std::string line, date;
    double time = 0.0;
    while (true) {
        if (!readLine(m, unit, line)) break;
        RecordFields fields(line);
        // The 17 characters hold a full dd-Mon-yyyy-HHhMM date. A line without a time or date ends
        // the search, and so leads to the fatal error below.
        if (!(fields.number(time) && fields.text(date, 17))) break;
        // Strictly later: with a start of 100.0 and hourly records, the one at 100.0 is passed
        // over and the one at 100.0417 is kept.
        if (recordTime(m, date, shell.units().FileName(unit).string(), unit, line) >
            shell.TIMSTART()) {
            // Steps back over the record just read, so that the period check and the record reader
            // see it again.
            shell.units().Backspace(unit);
            expectPeriodCovered(m.hydrology->loadingFiles, shell.units().FileName(unit).string(),
                                unit, true);
            return;
        }
    }
    shell.FATALERROR(-1, "OpenKorvaFile", line1, "Start time of simulation not found");
}
}  // namespace

// Codes other than the three handled here return without touching any state.
void HYDROLOGY::OPENKORVAFILE(int& purposeCode) {
    auto& shell = *m_.shell;
    auto& state = loadingFiles;
    switch (purposeCode) {
        case purpose::KorvaHydrology:
            state.korvaHydrology.name = korvaFileName(m_, 1);
            state.korvaHydrology.unit =
                openExisting(m_, "OpenKorvaFile", state.korvaHydrology.name);
            positionAfterStart(m_, state.korvaHydrology.unit, "Fatal while reading k2l file");
            return;
        case purpose::KorvaSubstance:
            for (std::size_t i = 0; i < state.FILKRV.size(); ++i) {
                // The search reads forward only, so each unit has to start from the top.
                shell.units().Rewind(state.FILKRV[i]);
                positionAfterStart(m_, state.FILKRV[i],
                                   "Fatal while reading k2l file of substance " +
                                       FormatIntegerFit("i2", static_cast<long long>(i + 1)));
            }
            return;
        case purpose::KorvaEvents:
            break;
        default:
            return;
    }

    // Purpose 13: the solute count from file 1, then every file's substance name.
    const std::string first = korvaFileName(m_, 1);
    const int countUnit = openExisting(m_, "OpenKorvaFile", first);
    auto noCount = [&] {
        shell.FATALERROR(-1, "OpenKorvaFile",
                         "Cannot find number of substances in " + first + " file");
    };
    if (!headerSearch(m_, countUnit, kCountMarker)) noCount();
    std::string line, word;
    int n = 0;
    readLine(m_, countUnit, line);
    RecordFields count(line);
    // Four words come before the count: in "*  Number of substances: 3" they are "*", "Number",
    // "of" and "substances:", and then 3 is read.
    if (!(count.text(word, 1) && count.text(word, 12) && count.text(word, 12) &&
          count.text(word, 12) && count.integer(n)))
        noCount();
    shell.units().Close(countUnit);
    // Zero is accepted: the lists become empty and the loop below opens no file.
    if (n < 0 || n > kMaxFiles)
        shell.FATALERROR(
            -1, "OpenKorvaFile",
            "Number of substances in " + first + " file must be 0 to " + std::to_string(kMaxFiles));

    auto& compounds = *m_.compounds;
    compounds.NUMCMPSOL = n;
    compounds.CMPSOLLST.assign(static_cast<std::size_t>(n), 0);
    state.FILKRV.assign(static_cast<std::size_t>(n), 0);
    state.FILKRVNAM.assign(static_cast<std::size_t>(n), std::string());
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        state.FILKRVNAM[k] = korvaFileName(m_, i);
        state.FILKRV[k] = openExisting(m_, "OpenKorvaFile", state.FILKRVNAM[k]);
        headerSearch(m_, state.FILKRV[k], kSubstanceMarker);
        // The line at which the search ends: the substance line, or else the first record,
        // whose name then matches no compound.
        std::string name;
        // A failed read leaves the string as it was, so without this an empty file would be judged
        // by the previous line read.
        line.clear();
        readLine(m_, state.FILKRV[k], line);
        RecordFields fields(line);
        bool ok = fields.text(word, 1);
        // Skips the seven words from "Drain" to "substance". The name is the next single field, so
        // it ends at a blank or comma.
        for (int w = 0; ok && w < 7; ++w) ok = fields.text(word, 12);
        ok = ok && fields.text(name, 32);
        // With false, the last of several equal compound names is taken.
        compounds.CMPSOLLST[k] = ok ? matchCompound(m_, name, false) : 0;
        if (compounds.CMPSOLLST[k] == 0)
            shell.FATALERROR(
                -1, "OpenKorvaFile", "Names of compound in LIMNEX input file ",
                "do not correspond with compound name in " + state.FILKRVNAM[k] + " file ");
        shell.units().Rewind(state.FILKRV[k]);
    }
}

// Reads one record, checks it and passes its fluxes on; each call must match the shell step now
// being taken.
void HYDROLOGY::RDKORVARECORD() {
    auto& state = loadingFiles;
    if (state.firstKorvaRecord) {
        state.firstKorvaRecord = false;
        wlm().CREATEWATERLAYERPROPERTY(wl.VVRLIQDRAOLD);
    }
    const LoadingUnit& file = state.korvaHydrology;
    const CallingProgram cp = m_.shell->CALLINGPROGRAM;
    std::string line, date;
    double time = 0.0, q1 = 0.0, q2 = 0.0, q3 = 0.0, concentration = 0.0, recordTim = 0.0;
    const bool read = readLine(m_, file.unit, line);
    RecordFields fields(line);
    bool ok = read && fields.number(time) && fields.text(date, LineLength);
    // Stays 0 when the date is missing, and the error message then reports that time.
    if (ok) recordTim = recordTime(m_, date, file.name, file.unit, line);
    ok = ok && fields.number(q1);
    if (cp == CallingProgram::Marela) {
        // This program's record has a single flux; q2 and q3 stay 0, so the range check and the
        // sum below still hold.
        ok = ok && fields.number(concentration);
    } else {
        // The three concentrations overwrite each other: they are read only to require that the
        // fields are present and numeric.
        ok = ok && fields.number(q2) && fields.number(q3) && fields.number(concentration) &&
             fields.number(concentration) && fields.number(concentration);
    }
    if (!ok)
        recordError(m_, "RdKorvaRecord", "k2l", FormatRealFit("f8.2", recordTim), file.name,
                    file.unit, !read);
    // The range is 0 to 12 m per day, so this must come before the conversion.
    for (const double q : {q1, q2, q3})
        checkValue(m_, "RdKorvaRecord", range::WaterPerDay, q, file.name, file.unit, line);
    checkRecordDate(m_, file.name, file.unit, line, date, recordTim);
    // From m per day to m per second: 0.00864 becomes 1e-7.
    q1 /= 86400.0;
    q2 /= 86400.0;
    q3 /= 86400.0;
    if (cp == CallingProgram::Soram) {
        // The greenhouse chain takes the drainage as its point source; run-off is left out.
        setSys(ws.VVRLIQPNT, q2 + q3);
        return;
    }
    // Every segment gets the same total of the fluxes, without division among the segments.
    for (int s = 1; s <= wlm().GETNUMSEG(); ++s) setSeg(wl.VVRLIQDRA, s, q1 + q2 + q3);
}

}  // namespace limnex
