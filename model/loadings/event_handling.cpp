// EVENTHANDLER: the events that fall on the current time, their flags and loads, the
// accessors and the screen report of a loading event.
#include <cmath>

#include "hydrology/hydr.h"
#include "loadings/event.h"
#include "shell/compilerspecific.h"
#include "shell/fortran_format.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "shell/sishell_files.h"
#include "shell/text_trim.h"
#include "waterbody/watlay.h"

namespace limnex {

namespace {
constexpr double kEventTolerance = 1e-4;  // d

std::string eventRow(int i) {
    return "Event number (row) = " + FormatIntegerFit("i2", i);
}
}  // namespace

void EVENTHANDLER::GETEVT() {
    auto& shell = *modules_.shell;
    auto& timer = *modules_.timer;
    if (first_) {
        first_ = false;
        FLGEVTPRN = false;
        amaLoaDrfWatLayCum_ = 0.0;
        numEvt_ = 0;
        GETEVTTABLE();
        validateTable();
    }
    auto& waterLayer = *modules_.waterLayer;
    auto& hydrology = *modules_.hydrology;
    auto& t = table_;
    for (int i = 1; i <= t.numrow; ++i) {
        const EventOption option = OPTEVT(i);
        const double now = option == EventOption::Profile ? shell.TIMNXTPRN() : timer.GETTIMLMX();
        if (std::fabs(now - timApplied_[static_cast<std::size_t>(i)]) >= kEventTolerance) continue;
        if (option != EventOption::Profile) {
            evtLoa_ = true;
            FLGEVTDRF = true;
        }
        numEvt_ = i;
        if (shell.CALLINGPROGRAM == CallingProgram::Velmor && option != EventOption::Profile) {
            if (now - timLastApp_ + 1e-6 < 1.0) applicationsTooClose(i);
            FLGEVTATMDEP = true;
            timLastApp_ = timer.GETTIMLMX();
            rowLastApp_ = i;
            amaAppKrvCur_ = 0.1 * t.Y(5, i);
            fraCovCrpCur_ = t.Y(6, i);
        }
        if (option != EventOption::Profile) {
            strWatSysLoaSta_ = t.Y(2, i);
            strWatSysLoaEnd_ = t.Y(3, i);
            int first = 0, last = 0;
            findStretch(strWatSysLoaSta_, strWatSysLoaEnd_, first, last);
            double sum = 0.0;
            int count = 0;
            for (int j = first; j <= last; ++j, ++count) sum += hydrology.WIDWATSYSSUR(j);
            // A stretch that holds no segment (it starts at the downstream end) takes the
            // surface width of the last segment.
            const double mean =
                count > 0 ? sum / count : hydrology.WIDWATSYSSUR(waterLayer.GETNUMSEG());
            waterLayer.SETWATERSYSTEMPROPERTY(hydrology.ws.WIDWATSYSSURAVG, mean);
            amaLoaDrfWatLayCum_ += t.Y(1, i) * mean;
            amaDrfAreicCum_ += 1000.0 * t.Y(1, i);
        } else {
            FLGEVTPRN = true;
        }
        WRITEEVENTTOSCREEN();
    }
    if (SISHELLLMX::GREATEREQUAL(timer.GETTIMLMX() - timLastApp_ - 1.0 + HourInDays, 1e-4))
        FLGEVTATMDEP = false;
}

// VELMOR's atmospheric deposition follows one application for a day: a second application
// within that day stops the run, naming both and where their dates come from.
void EVENTHANDLER::applicationsTooClose(int i) {
    const double hours = (table_.X(i) - table_.X(rowLastApp_)) * 24.0;
    const bool drift = OPTEVT(i) == EventOption::Drift;
    std::string source = eventSource(i);
    if (!drift) source[0] = 'a';
    modules_.shell->FATALERROR(
        -1, "GetEvt", "Time interval between applications < 24 h",
        eventRow(i) + ": " + source + ", dated " + eventDate(table_.X(i)) + ", comes " +
            std::to_string(std::lround(hours)) + " h after " + (drift ? "row " : "application ") +
            std::to_string(rowLastApp_) + ", dated " + eventDate(table_.X(rowLastApp_)),
        std::string("CallingProgram VELMOR takes one application in 24 h: date ") +
            (drift ? std::string("the rows of table Loadings")
                   : "the applications in file " + applicationFile_) +
            " at least 24 h apart");
}

// The checks of every row, once the table is built; the deposition becomes g.m-2.
void EVENTHANDLER::validateTable() {
    auto& shell = *modules_.shell;
    auto& t = table_;
    const auto& waterLayer = *modules_.waterLayer;
    for (int i = 1; i <= t.numrow; ++i) {
        auto fail = [&](const std::string& line1) {
            shell.FATALERROR(-1, "GetEvt", line1, eventRow(i));
        };
        if (t.Y(1, i) < 0.0) fail("Loading in table Events < 0");
        const LmxRange& deposition = lmxColumn("Loadings", "Deposition");
        if (!inRange(deposition.range, t.Y(1, i)))
            fail(outOfRangeText(lmxSubject(deposition), deposition.range, t.Y(1, i)));
        if (t.Y(2, i) < 0.0) fail("Distance to stretch of loadings in table Events < 0");
        if (t.Y(3, i) < t.Y(2, i))
            fail("Distance to end of stretch of loadings in table Events < " +
                 FormatRealFit("f5.2", t.Y(2, i)));
        // The length is a sum of segment lengths and carries their rounding.
        if (waterLayer.beyondDownstreamEnd(t.Y(3, i)))
            fail("End of stretch of loadings in table Events  " +
                 FormatFailedValue(
                     "f5.2", t.Y(3, i),
                     [&](double shown) { return waterLayer.beyondDownstreamEnd(shown); }) +
                 " m  > length of waterbody");
        if (t.Y(4, i) < 1.0 || t.Y(4, i) > 5.0) fail("Event option must be 1 - 5");
        t.Y(1, i) = 0.001 * t.Y(1, i);
    }
}

// Segments first..last that hold the stretch: a start on boundary j belongs to segment j + 1,
// an end on boundary j to segment j.
void EVENTHANDLER::findStretch(double start, double end, int& first, int& last) const {
    auto& waterLayer = *modules_.waterLayer;
    const int numSeg = waterLayer.GETNUMSEG();
    int j = 0;
    for (int b = 0; b <= numSeg; ++b)
        if (waterLayer.XBOU(b) <= start) j = b;
    first = j + 1;
    // An end that the summed segment lengths fall short of by their rounding is in the last.
    last = first <= numSeg ? numSeg : first - 1;
    for (int b = first; b <= numSeg; ++b) {
        if (end <= waterLayer.XBOU(b)) {
            last = b;
            break;
        }
    }
}

void EVENTHANDLER::WRITEEVENTTOSCREEN() {
    auto& shell = *modules_.shell;
    const std::string date = SISHELLLMX::DAYTOSTR(modules_.timer->GETTIMLMX());
    if (OPTEVT(NUMEVT()) == EventOption::Profile) return;
    const double c = amaDrfAreicCum_;
    std::string number;
    if (SISHELLLMX::EQUAL(c, 0.0)) {
        number = "0";
    } else if (c < 0.0001) {
        number = "< 1e-7";
    } else {
        const char* format = c < 0.001 ? "f11.6" : c < 0.01 ? "f11.5" : c < 0.1 ? "f11.4" : "f11.3";
        number = TrimBoth(FormatReal(format, c));
    }
    const std::string lines[] = {
        " Loading on the waterbody at " + date.substr(0, 11),
        " Cumulative substance input from spray drift is " + number + " mg/m2"};
    for (int k = 0; k < 2; ++k) {
        if (shell.IOMODE == IoMode::Console && modules_.console)
            modules_.console->PRINTMESSAGE(lines[k], 20 + k);
        shell.units().WriteLine(files::UnitLog, TrimRight(lines[k]));
    }
}

bool EVENTHANDLER::HOLDLOADINGEVENT() {
    const bool held = FLGEVTDRF;
    FLGEVTDRF = false;
    evtLoa_ = false;
    return held;
}

void EVENTHANDLER::RELEASELOADINGEVENT() {
    FLGEVTDRF = true;
    evtLoa_ = true;
}

bool EVENTHANDLER::EVTATMDEP() {
    if (firstEvtAtmDep_) {
        firstEvtAtmDep_ = false;
        FLGEVTATMDEP = false;
    }
    return FLGEVTATMDEP;
}

double EVENTHANDLER::DAYEVT(int i) const {
    return table_.X(i);
}

EventOption EVENTHANDLER::OPTEVT(int i) const {
    if (table_.numrow == 0) return EventOption::None;
    return static_cast<EventOption>(static_cast<int>(table_.Y(4, i <= 0 ? 1 : i)));
}

}  // namespace limnex
