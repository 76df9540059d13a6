// HYDROLOGY: the greenhouse loading file <run id>.q2l, read on two units: the hydrology side
// takes the greenhouse's water discharge per step, the substance side the solute names.
#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "hydrology/loading_files.h"
#include "shell/fortran_format.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"

namespace limnex {

using namespace loading;

namespace {
constexpr std::string_view kCountMarker = "*  Number of substances:";
// A line of 250 characters cannot name more solutes than this.
constexpr int kMaxSolutes = 125;

// The run id is trimmed first, as trailing blanks would otherwise end up in front of the
// extension.
std::string greenhouseFileName(Modules& m) {
    return TrimRight(m.shell->GETRUN()) + ".q2l";
}
}  // namespace

// Both purposes open the same file name, but each keeps its own LoadingUnit, so the two sides read
// at their own position. The hydrology side passes over the header to the first record; the
// substance side first takes the solute count and names from it. Any other purpose code returns
// without opening anything.
void HYDROLOGY::OPENSORAMFILE(int& purposeCode) {
    auto& shell = *m_.shell;
    auto& state = loadingFiles;
    if (purposeCode == purpose::SoramHydrology) {
        state.soramHydrology.name = greenhouseFileName(m_);
        state.soramHydrology.unit = openExisting(m_, "OpenSoramFile", state.soramHydrology.name);
        skipToFirstRecord(m_, state.soramHydrology.unit);
        expectPeriodCovered(state, state.soramHydrology.name, state.soramHydrology.unit, true);
        return;
    }
    if (purposeCode != purpose::SoramSubstance) return;

    LoadingUnit& file = state.soramSubstance;
    file.name = greenhouseFileName(m_);
    file.unit = openExisting(m_, "OpenSoramFile", file.name);
    // The code after a call does not test again for a failed read, so it relies on FATALERROR
    // ending the run; the same holds for noMatch below.
    auto noCount = [&] {
        shell.FATALERROR(-1, "OpenSoramFile",
                         "Cannot find number of substances in " + file.name + " file");
    };
    if (!headerSearch(m_, file.unit, kCountMarker)) noCount();
    std::string line, word;
    int n = 0;
    readLine(m_, file.unit, line);
    RecordFields count(line);
    // Four words are passed over before the integer, as many as the marker itself has.
    if (!(count.text(word, 1) && count.text(word, 12) && count.text(word, 12) &&
          count.text(word, 12) && count.integer(n)))
        noCount();
    // Must come before the lists are sized and element 0 is used. A name and its separator take at
    // least two characters, hence 250 / 2 = 125.
    if (n < 1 || n > kMaxSolutes)
        shell.FATALERROR(-1, "OpenSoramFile",
                         "Number of substances in " + file.name + " file must be 1 to " +
                             std::to_string(kMaxSolutes));

    auto& compounds = *m_.compounds;
    compounds.NUMCMPSOL = n;
    // The two lists run in parallel: entry k of both belongs to solute k + 1, and 0 stands for a
    // solute not matched yet.
    compounds.CMPSOLLST.assign(static_cast<std::size_t>(n), 0);
    state.CMPSOLNAM.assign(static_cast<std::size_t>(n), std::string());
    auto noMatch = [&](bool first) {
        shell.FATALERROR(-1, "OpenSoramFile", "Names of substances in LIMNEX input file ",
                         std::string("do not correspond with substance ") +
                             (first ? "name" : "names") + " in " + file.name + " file ");
    };
    // Name line 1: three words, then the name of solute 1.
    line.clear();
    readLine(m_, file.unit, line);
    RecordFields names1(line);
    if (!(names1.text(word, 1) && names1.text(word, 12) && names1.text(word, 12) &&
          names1.text(state.CMPSOLNAM[0], 32)))
        noMatch(true);
    compounds.CMPSOLLST[0] = matchCompound(m_, state.CMPSOLNAM[0], true);
    if (compounds.CMPSOLLST[0] == 0) noMatch(true);
    if (n > 1) {
        // Name line 2: three words, then the names of solutes 2..n.
        line.clear();
        readLine(m_, file.unit, line);
        RecordFields names2(line);
        bool ok = names2.text(word, 1) && names2.text(word, 12) && names2.text(word, 12);
        // Solutes count from 1 and the lists from 0: with n = 3 this fills entries 1 and 2. The
        // loop ends at the first name that is missing.
        for (int i = 2; ok && i <= n; ++i)
            ok = names2.text(state.CMPSOLNAM[static_cast<std::size_t>(i - 1)], 32);
        if (!ok) noMatch(false);
        // Matching waits until the whole line has been read, so a line with too few names stops
        // the run before any of them is looked up.
        for (int i = 2; i <= n; ++i) {
            const auto k = static_cast<std::size_t>(i - 1);
            compounds.CMPSOLLST[k] = matchCompound(m_, state.CMPSOLNAM[k], true);
            if (compounds.CMPSOLLST[k] == 0) noMatch(false);
        }
    }
    skipToFirstRecord(m_, file.unit);
    expectPeriodCovered(state, file.name, file.unit, true);
}

// Takes one record in the order time, date, water, first load, and makes its water the current
// discharge. OPENSORAMFILE must have run for the hydrology purpose, as that sets the unit read
// here.
void HYDROLOGY::RDSORAMRECORD() {
    auto& state = loadingFiles;
    const LoadingUnit& file = state.soramHydrology;
    std::string line, date;
    double time = 0.0, q = 0.0, firstLoad = 0.0, recordTim = 0.0;
    const bool read = readLine(m_, file.unit, line);
    RecordFields fields(line);
    bool ok = read && fields.number(time) && fields.text(date, LineLength);
    // Needs a date that was read; without one recordTim stays 0, and the error below reports that
    // value.
    if (ok) recordTim = recordTime(m_, date, file.name, file.unit, line);
    // The first load is read as well, so that a record without loads is refused here.
    ok = ok && fields.number(q) && fields.number(firstLoad);
    if (!ok)
        recordError(m_, "RdSoramRecord", "q2l", FormatRealFit("f8.2", recordTim), file.name,
                    file.unit, !read);
    checkValue(m_, "RdSoramRecord", range::GreenhouseWater, q, file.name, file.unit, line);
    checkRecordDate(m_, file.name, file.unit, line, date, recordTim);
    // The old value has to be saved before the next line overwrites it. The new one is an hourly
    // amount turned into a rate per second: 7.2 becomes 0.002.
    setSys(ws.VVRLIQPNTOLD, VVRLIQPNT());
    setSys(ws.VVRLIQPNT, q / SecondsPerHour);
}

}  // namespace limnex
