// Result lines of the compound property store: one family of rows per layout, all following
// the scalar result line of the shell (time column, date text, label, values).

#include <cmath>

#include "compounds/compound.h"
#include "shell/fortran_format.h"
#include "shell/shell_io.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

namespace {

// Values below 1e-50 in magnitude are written as 0.
double printable(double v) {
    // A NaN fails the comparison and is passed on unchanged, so it stays visible in the results.
    return std::fabs(v) < 1e-50 ? 0.0 : v;
}

// The label with its trailing blanks cut and its leading blanks moved to its end.
std::string labelField(const std::string& label) {
    // "  abc   " becomes "abc  ": the two leading blanks reappear at the end, the three trailing
    // ones are dropped. A label of blanks alone gives an empty string.
    std::string s = TrimRight(label);
    std::size_t lead = s.find_first_not_of(' ');
    if (lead == std::string::npos) return s;
    return s.substr(lead) + std::string(lead, ' ');
}

// The segments and the sediment layers chosen for output, in the order of the input.
std::vector<int32_t> outputSegments(Modules& m) {
    // Needs an existing water layer, whereas numSeg accepts a null one. The print methods call
    // this only once a row is certain to be due.
    std::vector<int32_t> list;
    for (int k = 1; k <= m.waterLayer->GETNUMOUTPUTNODES(); ++k)
        list.push_back(m.waterLayer->GETOUTPUTSTATUS(k));
    return list;
}

std::vector<int32_t> outputLayers(Modules& m) {
    std::vector<int32_t> list;
    for (int k = 1; k <= m.sediment->GETNUMOUTPUTSEDIMENTNODES(); ++k)
        list.push_back(m.sediment->GETOUTPUTSEDIMENTSTATUS(k));
    return list;
}

}  // namespace

// Defined here and not in the header, which works because the print methods of this file are its
// only users; a call from another source file would not link.
template <class Property>
void COMPOUNDS::readPrintSwitch(Property& p, std::string_view name, PrintSwitch& option,
                                std::string_view unit, std::string_view unitCum) {
    // After the first print p.printOn alone decides, and the caller's option is left as it was.
    if (p.printSwitchRead) return;
    // The number returned for the chosen word is cast straight to the enumerator, so the word list
    // and PrintSwitch must stay in step.
    option =
        static_cast<PrintSwitch>(io::rdOption(m_, "print_" + TrimRight(name), "No Yes", false));
    p.printOn = option == PrintSwitch::Yes;
    if (p.printOn) {
        io::writeOut(m_, "* Unit for " + TrimRight(name) + " is " +
                             TrimRight(io::printCumulatives(m_) ? unitCum : unit));
    }
    p.printSwitchRead = true;
}

std::string COMPOUNDS::rowLabel(std::string_view name, int32_t cmp) {
    return text::fixed(TrimRight(name) + "_" + TrimRight(CMPNAME(cmp)), 32);
}

// Without the current marker a row is dated half a print step back, at the middle of the interval
// ending at time. With start 0 and a print step of 1, time 5 gives 4.5, while time 0 gives -0.5,
// which is raised to 0 and then dropped by the callers' test for a moment after the start.
double COMPOUNDS::printTime(double time, bool current) const {
    const double start = io::timStart(m_);
    const double t = current ? time : time - 0.5 * io::delTimPrn(m_);
    return std::max(start, t);
}

namespace {

// Time column, date text and label: the first three fields of every row.
std::vector<FormatItem> rowHead(Modules& m, double printTime, const std::string& label) {
    // These three items match the time format, a18 and a that open rowFormat; change both
    // together.
    return {FormatItem(io::timeColumn(m, printTime)), FormatItem(io::dayToStr(m, printTime)),
            FormatItem(labelField(label))};
}

// For a time format T and a real format R, "1x,400(1x," yields "(T,1x,a18,1x,a,1x,400(1x,R,:))".
// The colon ends the line when the values run out, so a row may hold fewer than 400. The closing
// brackets depend on finding the text "400(", so another repeat count needs a change here too.
std::string rowFormat(Modules& m, std::string_view between) {
    return "(" + io::timeFormat(m) + ",1x,a18,1x,a," + std::string(between) + io::realFormat(m) +
           (between.find("400(") != std::string_view::npos ? ",:))" : ")");
}

// A value too large for RealFormat widens its field: the result is never lost.
void writeRows(Modules& m, const std::string& format, const std::vector<FormatItem>& items) {
    io::writeOut(m, FormatLine(format, std::span<const FormatItem>(items), RealOverflow::Widen));
}

}  // namespace

void COMPOUNDS::PRINTCOMPOUNDPROPERTY(double time, COMPOUNDPROPERTY& p, std::string_view name,
                                      PrintSwitch& option, std::string_view unit,
                                      std::string_view unitCum,
                                      std::optional<std::string_view> current) {
    // Comes before the time test, so the switch is read and the unit line written even if this
    // first call yields no row.
    readPrintSwitch(p, name, option, unit, unitCum);
    const double t = printTime(time, current.has_value());
    // EQUAL also drops a moment that differs from the start by rounding only. The marker shifts
    // the date of the row but does not admit one at the start itself.
    if (!(t - io::timStart(m_) > 0 && !io::EQUAL(t, io::timStart(m_))) || !p.printOn) return;
    const std::string format = rowFormat(m_, "1x,");
    for (int32_t cmp = 1; cmp <= NumCmp; ++cmp) {
        // Printing does not create a store as the get accessors do: one not yet created has no
        // compounds in bound and stops the run here.
        const long k = storeOffset({cmp}, {p.nc});
        if (k < 0) indexError("CMP");
        std::vector<FormatItem> items = rowHead(m_, t, rowLabel(name, cmp));
        items.emplace_back(printable(p.CMP[k]));
        writeRows(m_, format, items);
    }
}

void COMPOUNDS::PRINTWATERLAYERCOMPOUNDPROPERTY(double time, WATERLAYERCOMPOUNDPROPERTY& p,
                                                std::string_view name, PrintSwitch& option,
                                                std::string_view unit, std::string_view unitCum,
                                                std::optional<std::string_view> current) {
    readPrintSwitch(p, name, option, unit, unitCum);
    // Only the presence of current matters; its text is not used.
    const double t = printTime(time, current.has_value());
    const double start = io::timStart(m_);
    const bool later = t - start > 0 && !io::EQUAL(t, start);
    // With the current-value marker a row at the start time itself is written too.
    if (!(later || (current && io::EQUAL(t, start))) || !p.printOn) return;
    const std::string format = rowFormat(m_, "1x,400(1x,");
    const std::vector<int32_t> segments = outputSegments(m_);
    for (int32_t cmp = 1; cmp <= NumCmp; ++cmp) {
        std::vector<FormatItem> items = rowHead(m_, t, rowLabel(name, cmp));
        for (int32_t seg : segments) {
            // Segments vary fastest: segment 3 of compound 2 in a store of 10 segments is element
            // 2 + 1 * 10 = 12. A chosen segment beyond the store's own count stops the run.
            const long k = storeOffset({seg, cmp}, {p.ns, p.nc});
            if (k < 0) indexError("SEGCMP");
            items.emplace_back(printable(p.SEGCMP[k]));
        }
        writeRows(m_, format, items);
    }
}

void COMPOUNDS::PRINTSEDIMENTCOMPOUNDPROPERTY(double time, SEDIMENTCOMPOUNDPROPERTY& p,
                                              std::string_view name, PrintSwitch& option,
                                              std::string_view unit, std::string_view unitCum) {
    readPrintSwitch(p, name, option, unit, unitCum);
    // This layout has no current marker, so its rows carry the mid-interval date and none appears
    // at the start time.
    const double t = printTime(time, false);
    const double start = io::timStart(m_);
    if (!(t - start > 0 && !io::EQUAL(t, start)) || !p.printOn) return;
    const std::string format = rowFormat(m_, "1x,400(1x,");
    const std::vector<int32_t> layers = outputLayers(m_);
    for (int32_t cmp = 1; cmp <= NumCmp; ++cmp) {
        std::vector<FormatItem> items = rowHead(m_, t, rowLabel(name, cmp));
        // One row per compound, its values in the order of the chosen layers and not by depth
        // number.
        for (int32_t lay : layers) {
            const long k = storeOffset({lay, cmp}, {p.nl, p.nc});
            if (k < 0) indexError("LAYCMP");
            items.emplace_back(printable(p.LAYCMP[k]));
        }
        writeRows(m_, format, items);
    }
}

void COMPOUNDS::PRINTSEDIMENTWATLAYCOMPOUNDPROPERTY(double time, SEDIMENTWATLAYCOMPOUNDPROPERTY& p,
                                                    std::string_view name, PrintSwitch& option,
                                                    std::string_view unit,
                                                    std::string_view unitCum) {
    readPrintSwitch(p, name, option, unit, unitCum);
    const double t = printTime(time, false);
    const double start = io::timStart(m_);
    if (!(t - start > 0 && !io::EQUAL(t, start)) || !p.printOn) return;
    // The i4 takes the segment number, which stands between the label and the layer values.
    const std::string format = rowFormat(m_, "1x,i4,1x,400(1x,");
    const std::vector<int32_t> segments = outputSegments(m_);
    const std::vector<int32_t> layers = outputLayers(m_);
    for (int32_t cmp = 1; cmp <= NumCmp; ++cmp) {
        const std::string label = rowLabel(name, cmp);
        for (int32_t seg : segments) {
            std::vector<FormatItem> items = rowHead(m_, t, label);
            // Must be added before the layer values, since the items are matched to the format by
            // position.
            items.emplace_back(seg);
            for (int32_t lay : layers) {
                // The index order is that of the storage, layer first: with nl = 4 and ns = 10,
                // layer 2 of segment 3 of compound 2 is element 1 + 2 * 4 + 1 * 40 = 49.
                const long k = storeOffset({lay, seg, cmp}, {p.nl, p.ns, p.nc});
                if (k < 0) indexError("LAYSEGCMP");
                items.emplace_back(printable(p.LAYSEGCMP[k]));
            }
            writeRows(m_, format, items);
        }
    }
}

}  // namespace limnex
