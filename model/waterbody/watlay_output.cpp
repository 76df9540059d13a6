// WATERLAYER: output segments, target stretch and the per-segment and scalar result rows.
#include <algorithm>
#include <cmath>
#include <utility>

#include "shell/fortran_format.h"
#include "shell/shell_io.h"
#include "shell/text_trim.h"
#include "waterbody/watlay.h"

namespace limnex {

using namespace io;

void WATERLAYER::GETOUTDIS() {
    std::vector<bool> OUTSEG(NumSeg + 1, false);
    const auto selection =
        static_cast<OutputSelection>(rdOption(m_, "OptOutputDistances", "None All table"));
    if (selection == OutputSelection::All) {
        std::fill(OUTSEG.begin() + 1, OUTSEG.end(), true);
    } else if (selection == OutputSelection::Table) {
        getRecord(m_, "OutputDistances", 2, std::string("(m)"));
        const int n = countRecord(m_, "OutputDistances");
        NUMOUTPUTNODES = n;
        getRecord(m_, "OutputDistances", 2, std::string("(m)"));
        for (int k = 1; k <= n; ++k) {
            auto line = nextLine(m_);
            if (!line)
                fatal(m_, "GetOutRows", "Last line read is line-number " + fmtIntFit(2, k), "", "",
                      -1);
            auto values = readRowNumbers(m_, "GetOutDis", "OutputDistances", *line, 1);
            // A row without a number chooses no segment (nothing to select by).
            if (values.empty()) continue;
            const double d = values[0];
            if (d > Len)
                fatal(m_, "GetOutDis",
                      "Distance in table OutputDistances must be less or equal to: " +
                          TrimBoth(fmtFit("g12.5", Len)),
                      "Last line read is line-number " + fmtIntFit(2, k));
            for (int i = 1; i <= NumSeg; ++i) {
                if (GREATERTHAN(d, XBOU(i - 1)) && LESSEQUAL(d, XBOU(i))) {
                    OUTSEG[i] = true;
                    break;
                }
            }
        }
    }

    for (int i = 1; i <= NumSeg; ++i) {
        std::string row = fmtInt(4, i) + "  " + fmt("f9.4", XBOU(i)) + "  " + fmt("f9.4", X(i));
        if (i < NumSeg)
            row += "  " + fmt("f9.4", DELX(i)) + "  " + fmt("f9.4", LENSEG(i));
        else
            row += std::string(13, ' ') + fmt("f9.4", LENSEG(i));
        row += std::string(4, ' ') + (OUTSEG[i] ? "   Yes" : "    No");
        writeLog(m_, row);
    }

    NUMOUTPUTNODES = 0;
    for (int i = 1; i <= NumSeg; ++i)
        if (OUTSEG[i]) OUTPUTLIST[++NUMOUTPUTNODES] = i;

    std::vector<double> positions;
    for (int k = 1; k <= NUMOUTPUTNODES; ++k) positions.push_back(X(OUTPUTLIST[k]));
    const std::string head = fmt(timeFormat(m_), 0.0) + " " + FormatText("a30", "X") + " ";
    for (const auto& line : valueLines(m_, head, positions)) writeOut(m_, line);
}

// ---------------------------------------------------------------------------------------
// Target stretch

void WATERLAYER::computeTargetStretch() {
    if (targetDone_) return;
    targetDone_ = true;
    const double sta = rdFloat(m_, "StaDstTgtCon", std::string("(m)"), 0.0, std::nullopt);
    const double end = rdFloat(m_, "EndDstTgtCon", std::string("(m)"), 0.0, std::nullopt);
    // A distance beyond the water body names no segment: the stretch would silently be
    // another one than asked for.
    for (const auto& [keyword, d] : {std::pair{"StaDstTgtCon", sta}, {"EndDstTgtCon", end}}) {
        if (!beyondDownstreamEnd(d)) continue;
        const std::string value = TrimBoth(FormatFailedValue(
            "g12.5", d, [&](double shown) { return beyondDownstreamEnd(shown); }));
        fatal(m_, "GetNumTgt",
              std::string(keyword) + " must be at most the length of the water body (" +
                  TrimBoth(fmtFit("g12.5", Len)) + " m); it is " + value,
              "The target stretch StaDstTgtCon - EndDstTgtCon must lie within the water body",
              std::string("Adjust ") + keyword + ", or Len in table WaterBody");
    }
    // The stretch runs downstream from its start: an end before it (beyond the tolerance of
    // 1e-9 m) is refused at every NumSeg, also inside one segment.
    if (SISHELLLMX::LESSTHAN(end, sta))
        fatal(m_, "GetNumTgt", "Target stretch StaDstTgtCon - EndDstTgtCon ends before it starts",
              "StaDstTgtCon is " + TrimBoth(fmtFit("g12.5", sta)) + " m, EndDstTgtCon " +
                  TrimBoth(fmtFit("g12.5", end)) + " m",
              "Adjust StaDstTgtCon or EndDstTgtCon");
    // The stretch is the segments that hold it. A start on an inner boundary (or within
    // 1e-9 m of it) begins with the segment downstream of it, an end on one ends with the
    // segment upstream of it; past the last inner boundary both lie in the last segment, up to
    // the length with its rounding.
    numStaTgt_ = SEGMENTNUMBER(sta);
    numEndTgt_ = NumSeg;
    for (int i = 1; i < NumSeg; ++i) {
        if (XBOU(i) + 1e-9 >= end) {
            numEndTgt_ = i;
            break;
        }
    }
    xStaTgt_ = XBOU(numStaTgt_ - 1);
    xEndTgt_ = XBOU(numEndTgt_);
    // The exposure statistics average over this stretch; a stretch of no length on an inner
    // boundary lies between two segments and has no mean.
    if (numEndTgt_ < numStaTgt_)
        fatal(m_, "GetNumTgt", "Target stretch StaDstTgtCon - EndDstTgtCon holds no segment",
              "First segment is " + fmtIntFit(4, numStaTgt_) + ", last segment is " +
                  fmtIntFit(4, numEndTgt_),
              "Adjust StaDstTgtCon or EndDstTgtCon");
}

double WATERLAYER::GETXSTATGT() {
    computeTargetStretch();
    return xStaTgt_;
}
double WATERLAYER::GETXENDTGT() {
    computeTargetStretch();
    return xEndTgt_;
}
int WATERLAYER::GETNUMSTATGT() {
    computeTargetStretch();
    return numStaTgt_;
}
int WATERLAYER::GETNUMENDTGT() {
    computeTargetStretch();
    return numEndTgt_;
}

// ---------------------------------------------------------------------------------------
// Result rows

double WATERLAYER::printTime(double time) {
    return std::max(timStart(m_), time - 0.5 * delTimPrn(m_));
}

void WATERLAYER::writeRow(double tPrint, const std::string& name,
                          const std::vector<double>& values) {
    const std::string head = fmt(timeFormat(m_), timeColumn(m_, tPrint)) + " " +
                             FormatText("a18", dayToStr(m_, tPrint)) + " " + TrimBoth(name) + " ";
    for (const auto& line : valueLines(m_, head, values)) writeOut(m_, line);
}

// Reads the switch "print_<name>" once per property and writes the unit line when Yes.
template <class Property>
static void readPrintSwitch(Modules& m, Property& p, const std::string& name, PrintSwitch& sw,
                            const std::string& unit, const std::string& cumUnit) {
    if (p.printSwitchRead) return;
    sw = static_cast<PrintSwitch>(rdOption(m, "print_" + TrimBoth(name), "No Yes", false));
    if (sw == PrintSwitch::Yes) {
        p.printOn = true;
        const std::string& u = printCumulatives(m) ? cumUnit : unit;
        writeOut(m, "* Unit for " + TrimBoth(name) + " is " + TrimBoth(u));
    }
    p.printSwitchRead = true;
}

static double dropTiny(double v) {
    return std::fabs(v) < 1e-50 ? 0.0 : v;
}

void WATERLAYER::PRINTWATERLAYERPROPERTY(double time, WATERLAYERPROPERTY& p,
                                         const std::string& name, PrintSwitch& sw,
                                         const std::string& unit, const std::string& cumUnit) {
    if (!printSegScratch_.created) CREATEWATERLAYERPROPERTY(printSegScratch_);
    if (!p.created) CREATEWATERLAYERPROPERTY(p);
    readPrintSwitch(m_, p, name, sw, unit, cumUnit);
    const double tPrint = printTime(time);
    if (!p.printOn) return;
    for (int i = 1; i <= NumSeg; ++i)
        SETWATERLAYERPROPERTY(printSegScratch_, i, dropTiny(p.SEG.at(i)));
    std::vector<double> values;
    for (int k = 1; k <= NUMOUTPUTNODES; ++k)
        values.push_back(printSegScratch_.SEG.at(OUTPUTLIST[k]));
    writeRow(tPrint, name, values);
}

void WATERLAYER::PRINTWATERSYSTEMPROPERTY(double time, WATERSYSTEMPROPERTY& p,
                                          const std::string& name, PrintSwitch& sw,
                                          const std::string& unit, const std::string& cumUnit) {
    if (!printSysScratch_.created) CREATEWATERSYSTEMPROPERTY(printSysScratch_);
    if (!p.created) CREATEWATERSYSTEMPROPERTY(p);
    readPrintSwitch(m_, p, name, sw, unit, cumUnit);
    const double tPrint = printTime(time);
    if (!p.printOn) return;
    printSysScratch_.value = dropTiny(p.value);
    writeRow(tPrint, name, {printSysScratch_.value});
}

}  // namespace limnex
