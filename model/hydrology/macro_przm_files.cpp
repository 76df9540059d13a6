// HYDROLOGY: the drainage model's (.m2l) and the run-off model's (.r2l) loading files, one per
// substance, named by the rows of input table Soil. The file of row 1 is also the hydrology
// file. Both kinds are read alike; what differs is held in a FileKind.
#include "compounds/compound.h"
#include "hydrology/hydr.h"
#include "hydrology/loading_files.h"
#include "shell/fortran_format.h"
#include "shell/sishell.h"
#include "shell/sishell_files.h"
#include "shell/text_trim.h"

namespace limnex {

using namespace loading;

namespace {

struct FileKind {
    const char* routine;
    std::string_view marker;  // header line that names the file's substance
    int wordsBeforeName;      // words of that line before the name: "*", then 12-character words
    LoadingUnit& hydrology;
    std::vector<int>& units;
    std::vector<std::string>& names;
};

// The rows of table Soil, each a file name (the whole line without trailing blanks).
std::vector<std::string> soilRows(Modules& m, bool onlyFirst) {
    auto& shell = *m.shell;
    shell.GETRECORD("Soil", 2);
    int count = 0;
    shell.COUNTRECORD("Soil", count);
    shell.GETRECORD("Soil", 2);
    // An empty table still gives the hydrology side a name: the closing line.
    const int wanted = onlyFirst ? 1 : count;
    std::vector<std::string> rows;
    for (int i = 0; i < wanted; ++i) {
        std::string line;
        readLine(m, files::UnitInput, line);
        rows.push_back(TrimRight(line));
    }
    return rows;
}

void openHydrologyFile(Modules& m, const FileKind& kind) {
    const std::string name = soilRows(m, true).front();
    checkFileName(m, kind.routine, name, "table Soil");
    kind.hydrology.name = name;
    kind.hydrology.unit = openExisting(m, kind.routine, name);
    m.shell->units().Rewind(kind.hydrology.unit);
    skipToFirstRecord(m, kind.hydrology.unit);
    expectPeriodCovered(m.hydrology->loadingFiles, name, kind.hydrology.unit, false);
}

void openSubstanceFiles(Modules& m, const FileKind& kind) {
    auto& shell = *m.shell;
    auto& compounds = *m.compounds;
    const std::vector<std::string> rows = soilRows(m, false);
    const auto n = rows.size();
    compounds.NUMCMPSOL = static_cast<int32_t>(n);
    compounds.CMPSOLLST.assign(n, 0);
    kind.units.assign(n, 0);
    kind.names = rows;
    for (std::size_t k = 0; k < n; ++k) {
        checkFileName(m, kind.routine, kind.names[k], "table Soil");
        kind.units[k] = openExisting(m, kind.routine, kind.names[k]);
        const int unit = kind.units[k];
        headerSearch(m, unit, kind.marker);
        std::string line, word, name;
        readLine(m, unit, line);
        RecordFields fields(line);
        bool ok = fields.text(word, 1);
        for (int w = 1; ok && w < kind.wordsBeforeName; ++w) ok = fields.text(word, 12);
        ok = ok && fields.text(name, 32);
        compounds.CMPSOLLST[k] = ok ? matchCompound(m, name, false) : 0;
        if (compounds.CMPSOLLST[k] == 0)
            shell.FATALERROR(-1, kind.routine, "Names of compound in LIMNEX input file ",
                             "do not correspond with compound name in " + kind.names[k] + " file ");
        shell.units().Rewind(unit);
        skipToFirstRecord(m, unit);
        expectPeriodCovered(m.hydrology->loadingFiles, kind.names[k], unit, false);
    }
}

void openFile(Modules& m, int code, int hydrologyCode, int substanceCode, const FileKind& kind) {
    if (code == hydrologyCode) {
        openHydrologyFile(m, kind);
    } else if (code == substanceCode) {
        openSubstanceFiles(m, kind);
    }
}

// Reads count numbers after the date of the next record of the hydrology unit. On the first
// call the record is read again by the next call. Returns the values.
std::vector<double> readHydrologyRecord(Modules& m, const LoadingUnit& file,
                                        std::initializer_list<io::ValueRange> rangeList,
                                        const char* routine, std::string_view extension,
                                        bool first) {
    const std::vector<io::ValueRange> ranges(rangeList);
    const std::size_t count = ranges.size();
    std::string line, date;
    double recordTim = 0.0;
    const bool read = readLine(m, file.unit, line);
    RecordFields fields(line);
    bool ok = read && fields.text(date, LineLength);
    if (ok) recordTim = recordTime(m, date, file.name, file.unit, line);
    std::vector<double> values(count, 0.0);
    for (std::size_t i = 0; ok && i < count; ++i) ok = fields.number(values[i]);
    if (!ok)
        recordError(m, routine, extension, SISHELLLMX::DAYTOSTR(recordTim), file.name, file.unit,
                    !read);
    for (std::size_t i = 0; i < count; ++i)
        checkValue(m, routine, ranges[i], values[i], file.name, file.unit, line);
    checkRecordDate(m, file.name, file.unit, line, date, recordTim);
    if (first) m.shell->units().Backspace(file.unit);
    return values;
}

constexpr double kMmPerHourToMetrePerSecond = 3600000.0;
// The eroded soil of the run-off model's records is read past, not used: any number passes.
constexpr io::ValueRange kEroded{"Eroded soil", "-", -1.0e300, 1.0e300};

}  // namespace

void HYDROLOGY::OPENMACROFILE(int& purposeCode) {
    auto& s = loadingFiles;
    openFile(m_, purposeCode, purpose::MacroHydrology, purpose::MacroSubstance,
             {"OpenMacroFile", "*   Compound :", 3, s.macroHydrology, s.FILMCR, s.FILMCRNAM});
}

void HYDROLOGY::OPENPRZMFILE(int& purposeCode) {
    auto& s = loadingFiles;
    openFile(m_, purposeCode, purpose::PrzmHydrology, purpose::PrzmSubstance,
             {"OpenPrzmFile", "*  Chemical:", 2, s.przmHydrology, s.FILPZM, s.FILPZMNAM});
}

void HYDROLOGY::RDMACRORECORD() {
    auto& state = loadingFiles;
    const bool first = state.firstMacroRecord;
    if (first) {
        state.firstMacroRecord = false;
        wlm().CREATEWATERLAYERPROPERTY(wl.VVRLIQDRA);
        wlm().CREATEWATERLAYERPROPERTY(wl.VVRLIQDRAOLD);
    }
    // Drain water flux (mm.h-1) and the substance flux, which the hydrology does not use.
    const auto v =
        readHydrologyRecord(m_, state.macroHydrology, {range::WaterPerHour, range::MassFlux},
                            "RdMacroRecord", "m2l", first);
    for (int s = 1; s <= wlm().GETNUMSEG(); ++s) {
        if (!first) setSeg(wl.VVRLIQDRAOLD, s, VVRLIQDRA(s));
        setSeg(wl.VVRLIQDRA, s, v[0] / kMmPerHourToMetrePerSecond);
    }
}

void HYDROLOGY::RDPRZMRECORD() {
    auto& state = loadingFiles;
    const bool first = state.firstPrzmRecord;
    if (first) {
        state.firstPrzmRecord = false;
        wlm().CREATEWATERLAYERPROPERTY(wl.VVRLIQRNF);
        wlm().CREATEWATERLAYERPROPERTY(wl.VVRLIQRNFOLD);
    }
    // Run-off water, run-off substance, eroded soil, erosion substance, second water flux.
    const auto v = readHydrologyRecord(
        m_, state.przmHydrology,
        {range::WaterPerHour, range::MassFlux, kEroded, range::MassFlux, range::WaterPerHour},
        "RdPrzmRecord", "r2l", first);
    const double runoff =
        v[0] / kMmPerHourToMetrePerSecond + v[4] / kMmPerHourToMetrePerSecond * RATINFDIR();
    for (int s = 1; s <= wlm().GETNUMSEG(); ++s) {
        if (!first) setSeg(wl.VVRLIQRNFOLD, s, VVRLIQRNF(s));
        setSeg(wl.VVRLIQRNF, s, runoff);
    }
}

}  // namespace limnex
