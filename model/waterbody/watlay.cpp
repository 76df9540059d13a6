// WATERLAYER: water body, segmentation and the property stores.
#include "waterbody/watlay.h"

#include <algorithm>
#include <stdexcept>

#include "shell/shell_io.h"
#include "shell/text_trim.h"

namespace limnex {

using namespace io;

namespace {

// Reads and checks table WaterBody, cuts the length into NumSeg equal segments, and manages the
// stores for per-segment and scalar values. GETWATERBODY has to run before the rest, because the
// segment arrays and every per-segment store take their size from NumSeg. For three calling
// programs it ends in GETOUTDIS, which needs the finished boundaries. The scalar constants do not
// depend on the segmentation: each is read from the input at its first request and served from
// memory afterwards.
bool wordsAre(const std::vector<std::string>& words, const std::vector<std::string>& expected) {
    return words == expected;
}

}  // namespace

WATERLAYER::WATERLAYER(Modules& m) : m_(m) {}

// ---------------------------------------------------------------------------------------
// Water body

void WATERLAYER::GETWATERBODY() {
    const char* routine = "GetWaterBody";
    NumSeg = 0;
    NUMOUTPUTNODES = 0;
    const CallingProgram cp = callingProgram(m_);

    getRecord(m_, "WaterBody", 2);
    if (isAnyOf(cp, CallingProgram::Zentro, CallingProgram::Velmor, CallingProgram::Soram)) {
        const bool six = cp != CallingProgram::Zentro;
        auto names = split(m_, nextLine(m_).value_or(""));
        if (!six) {
            if (names.size() != 5)
                fatal(m_, routine, "Number of columns in table WaterBody must be 5");
            if (!wordsAre(names, {"Len", "NumSeg", "WidWatSys", "SloSidWatSys", "DepWatDefPer"}))
                fatal(m_, routine,
                      "2nd line in table WaterBody must be: Len NumSeg WidWatSys SloSidWatSys "
                      "DepWatDefPer");
        } else {
            if (names.size() != 6)
                fatal(m_, routine, "Number of columns in table WaterBody must be 6");
            if (!wordsAre(names, {"Len", "NumSeg", "WidWatSys", "SloSidWatSys", "DepWatDefPer",
                                  "DepWatSysBot"}))
                fatal(m_, routine,
                      "2nd line in table WaterBody must be: Len NumSeg WidWatSys    SloSidWatSys "
                      "DepWatDefPer DepWatSysBot");
        }
        // The units line is consumed here in file order, right after the column names, so both
        // checks must stay in this sequence.
        auto units = split(m_, nextLine(m_).value_or(""));
        if (!six) {
            if (units.size() != 5)
                fatal(m_, routine, "Number of dimension identifiers in WaterBody must be 5");
            if (!wordsAre(units, {"(m)", "(-)", "(m)", "(-)", "(m)"}))
                fatal(m_, routine,
                      "3rd line in table WaterBody must be:    (m)  (-)  (m)   (-)  (m)");
        } else {
            if (units.size() != 6)
                fatal(m_, routine, "Number of dimension identifiers in WaterBody must be 6");
            if (!wordsAre(units, {"(m)", "(-)", "(m)", "(-)", "(m)", "(m)"}))
                fatal(m_, routine,
                      "3rd line in table WaterBody must be:    (m)  (-)  (m)   (-)   (m)   (m)");
        }
    }

    // The checks above have consumed the two heading lines for some programs and not for others.
    // Finding the record again puts both paths at the same place, so that skipping two lines
    // always leads to the data row.
    getRecord(m_, "WaterBody", 2);
    nextLine(m_);
    nextLine(m_);
    const std::size_t nValues = isAnyOf(cp, CallingProgram::Velmor, CallingProgram::Soram) ? 6 : 5;
    const std::string rowText = nextLine(m_).value_or("");
    auto row = readRowNumbers(m_, routine, "WaterBody", rowText, nValues);
    // Guards the indexing below: row[0] to row[4], and row[5] when six values are expected.
    if (row.size() < nValues) fatal(m_, routine, "Fatal while reading data row of table WaterBody");
    Len = row[0];
    // NumSeg is written as a real number and truncated towards zero.
    const double numSegRead = row[1];
    WidWatSys = row[2];
    SloSidWatSys = row[3];
    DepWatDefPer = row[4];
    DepWatSysBot = nValues == 6 ? row[5] : 0.0;
    // The whole model divides by the length and loops over the segments: refuse what would
    // make those divisions or loops meaningless.
    if (!(numSegRead >= 1.0)) fatal(m_, routine, "NumSeg in table WaterBody must be >= 1");
    // The limit is tested on the real number, before the cast, because converting a value outside
    // the range of int is undefined. With a maximum of 1000, 1000.7 passes and becomes 1000, while
    // 1001 is refused.
    if (!(numSegRead < MaxNumSeg + 1.0))
        fatal(m_, routine, "NumSeg in table WaterBody must be <= " + std::to_string(MaxNumSeg));
    NumSeg = static_cast<int>(numSegRead);
    if (!(Len > 0.0)) fatal(m_, routine, "Len in table WaterBody must be > 0");
    static constexpr const char* columns[] = {"Len", "WidWatSys", "SloSidWatSys", "DepWatDefPer",
                                              "DepWatSysBot"};
    const double values[] = {Len, WidWatSys, SloSidWatSys, DepWatDefPer, DepWatSysBot};
    // With five values the bound drops the last column, so k runs 0..3 and DepWatSysBot, which was
    // not read but set to 0, is not checked. With six values k runs 0..4.
    for (std::size_t k = 0; k + (nValues == 6 ? 0 : 1) < std::size(columns); ++k)
        checkLmxValue(m_, routine, lmxColumn("WaterBody", columns[k]), values[k], rowText);

    // Must follow the assignment of NumSeg and precede the loops below, which write into the
    // arrays by index.
    CREATEWATERBODY();
    rewindInput(m_);

    WaterbodyID = rdString(m_, "WaterbodyID");
    name = WaterbodyID.substr(0, 32);

    // Each loop uses the result of the one before: lengths, boundaries, centres, centre distances.
    // Len 100 with 4 segments gives lengths of 25, boundaries 0, 25, 50, 75, 100, centres 12.5,
    // 37.5, 62.5, 87.5 and three distances of 25.
    XBOU_[0] = 0.0;
    for (int i = 1; i <= NumSeg; ++i) LENSEG_[i] = Len / NumSeg;
    for (int i = 1; i <= NumSeg; ++i) XBOU_[i] = XBOU_[i - 1] + LENSEG_[i];
    for (int i = 1; i <= NumSeg; ++i) X_[i] = 0.5 * (XBOU_[i - 1] + XBOU_[i]);
    for (int i = 1; i <= NumSeg - 1; ++i) DELX_[i] = X_[i + 1] - X_[i];

    writeLog(m_, dashes());
    writeLog(m_, "Waterbody: " + TrimBoth(name));
    writeLog(m_, "Node" + std::string(7, ' ') + "XBou" + std::string(10, ' ') + "X" +
                     std::string(7, ' ') + "DelX" + std::string(5, ' ') + "LenSeg" +
                     std::string(2, ' ') + "SegOutput");
    std::string units(4, ' ');
    for (int k = 0; k < 4; ++k) units += std::string(8, ' ') + "(m)";
    writeLog(m_, units);

    // Fills OUTPUTLIST and writes one log row per segment under the heading above. For other
    // programs NUMOUTPUTNODES stays 0.
    if (isAnyOf(cp, CallingProgram::Zentro, CallingProgram::Velmor, CallingProgram::Soram))
        GETOUTDIS();
}

void WATERLAYER::CREATEWATERBODY() {
    X_.assign(NumSeg + 1, 0.0);
    XBOU_.assign(NumSeg + 1, 0.0);
    // Indices 0..NumSeg-1, one fewer than the other arrays, as there is no next centre after the
    // last segment.
    DELX_.assign(std::max(NumSeg, 1), 0.0);
    LENSEG_.assign(NumSeg + 1, 0.0);
    OUTPUTLIST.assign(NumSeg + 1, 0);
    created = true;
}

// Returns the first segment whose downstream end lies at least 1e-9 past d, so an inner boundary
// belongs to the segment downstream of it. With lengths of 25, d = 25 gives segment 2. At or
// beyond the downstream end no sum qualifies and the last segment is returned; a caller that must
// refuse such distances asks beyondDownstreamEnd first, as computeTargetStretch does.
int WATERLAYER::SEGMENTNUMBER(double d) const {
    if (LESSEQUAL(d, 0.0)) return 1;
    double sum = 0.0;
    for (int i = 1; i <= NumSeg; ++i) {
        sum += LENSEG_[i];
        if (sum >= d + 1e-9) return i;
    }
    return NumSeg;
}

bool WATERLAYER::beyondDownstreamEnd(double d) const {
    // Far above the rounding of up to MaxNumSeg summed lengths (a few 1e-14 of the length),
    // far below any distance a user means.
    constexpr double relativeTolerance = 1e-9;
    // Uses the summed boundary rather than Len, since the sum carries the rounding. For a length
    // of 100 the margin is 1e-7.
    const double length = XBOU(NumSeg);
    return d > length + relativeTolerance * length;
}

// ---------------------------------------------------------------------------------------
// Property stores

void WATERLAYER::CREATEWATERLAYERPROPERTY(WATERLAYERPROPERTY& p) const {
    // Counted because assign may move the cells, after which a pointer obtained from CELLS no
    // longer holds. The print state is reset as well, so the print switch is read again; timeStamp
    // is left as it was.
    ++storeChanges_;
    p.SEG.assign(NumSeg + 1, 0.0);
    p.n = NumSeg;
    p.created = true;
    p.printOn = false;
    p.printSwitchRead = false;
}

void WATERLAYER::cellsOutOfRange() {
    throw std::out_of_range("water-layer store smaller than the segmentation");
}

void WATERLAYER::DESTROYWATERLAYERPROPERTY(WATERLAYERPROPERTY& p) const {
    // Returning early keeps the change count steady when nothing is removed. A removed store comes
    // back zero-filled at its next access.
    if (!p.created) return;
    ++storeChanges_;
    p.SEG.clear();
    p.created = false;
    p.n = 0;
}

// Does not touch storeChanges_, which counts per-segment stores only.
void WATERLAYER::CREATEWATERSYSTEMPROPERTY(WATERSYSTEMPROPERTY& p) const {
    p.value = 0.0;
    p.printOn = false;
    p.printSwitchRead = false;
    p.created = true;
}

void WATERLAYER::RDWATERSYSTEMPROPERTY(WATERSYSTEMPROPERTY& p, const std::string& keyword,
                                       const std::optional<std::string>& unit,
                                       std::optional<double> minimum,
                                       std::optional<double> maximum) {
    // Clears the earlier value and print state before the new value is read.
    CREATEWATERSYSTEMPROPERTY(p);
    writeLog(m_, dashes());
    p.value = rdFloat(m_, keyword, unit, minimum, maximum);
}

// The caller passes the store and its own first-call flag by reference. Keyword, unit and limits
// therefore matter only at the first call; later calls return the stored value without touching
// the input.
double WATERLAYER::scalarConstant(WATERSYSTEMPROPERTY& p, bool& first, const char* keyword,
                                  const char* unit, double minimum, double maximum) {
    if (first) {
        first = false;
        CREATEWATERSYSTEMPROPERTY(p);
        RDWATERSYSTEMPROPERTY(p, keyword, std::string(unit), minimum, maximum);
    }
    return p.value;
}

double WATERLAYER::TIMSTPWAT() {
    return scalarConstant(timStpWat_, firstTimStpWat_, "TimStpWat", "(s)", 0.001, 3600);
}
double WATERLAYER::MAXTIMSTPWAT() {
    return scalarConstant(maxTimStpWat_, firstMaxTimStpWat_, "MaxTimStpWat", "(s)", 0.001, 3600);
}
double WATERLAYER::TIMSTPSED() {
    return scalarConstant(timStpSed_, firstTimStpSed_, "TimStpSed", "(s)", 0.001, 3600);
}
double WATERLAYER::MAXTIMSTPSED() {
    return scalarConstant(maxTimStpSed_, firstMaxTimStpSed_, "MaxTimStpSed", "(s)", 0.001, 3600);
}
// Reached from CONSUS only while the flag is set; after that the inline getter returns the stored
// value directly.
double WATERLAYER::readConSus() {
    return scalarConstant(conSus_, firstConSus_, "ConSus", "(g.m-3)", 0, 100000);
}
double WATERLAYER::CNTOMSUSSOL() {
    return scalarConstant(cntOmSusSol_, firstCntOmSusSol_, "CntOmSusSol", "(kg.kg-1)", 0, 1);
}
double WATERLAYER::readAmaMphWatLay() {
    return scalarConstant(amaMphWatLay_, firstAmaMphWatLay_, "AmaMphWatLay", "(g.m-2)", 0, 1000);
}

}  // namespace limnex
