#pragma once
// EVENTHANDLER: the moments at which something happens to the water body outside the
// continuous loads. Its table holds the loading events (spray drift on a stretch of the water
// course, dated from table Loadings or from the application lines of the soil model's loading
// file) and the profile dates of table HorizontalProfiles. At each call it finds the events
// that fall on the current time, raises the flags the substance phase acts on and adds the
// drift load to the cumulative load from which the water layer takes it.

#include <string>
#include <vector>

#include "shell/codes.h"
#include "shell/modules.h"
#include "shell/sishell.h"

namespace limnex {

class EVENTHANDLER {
  public:
    explicit EVENTHANDLER(Modules& modules) : modules_(modules) {}

    // Finds the events at the current substance time and raises the flags below. The first
    // call builds and checks the event table.
    void GETEVT();
    // Builds the event table and writes the event report "evtfil.tmp" (first call of GETEVT).
    void GETEVTTABLE();
    // The two console and log lines of a loading event.
    void WRITEEVENTTOSCREEN();

    // Row of the event table of the latest event found (0 until the first one).
    int NUMEVT() const { return numEvt_; }
    // Raised with a loading event at the current time; the water-layer integration
    // clears it in its ordinary water steps.
    bool EVTLOA() const { return evtLoa_; }
    void CLEAREVTLOA() { evtLoa_ = false; }
    // A loading event found at the start time waits until the initial state is set up and
    // booked: the hold lowers its flags and tells whether one was raised; the release raises
    // them again.
    bool HOLDLOADINGEVENT();
    void RELEASELOADINGEVENT();
    bool EVTDRF() const { return FLGEVTDRF; }
    // The atmospheric-deposition flag; the first call of the run lowers it first.
    bool EVTATMDEP();
    // Start and end distance (m) of the stretch loaded by the current event.
    double STRWATSYSLOASTA() const { return strWatSysLoaSta_; }
    double STRWATSYSLOAEND() const { return strWatSysLoaEnd_; }
    // Cumulative spray-drift load per metre of water course since the start (g.m-1).
    double AMALOADRFWATLAYCUM() const { return amaLoaDrfWatLayCum_; }
    // Mass applied on the field (g.m-2) and crop cover (-) of the current application; only
    // calling program VELMOR takes them from the events, otherwise they stay 0.
    double AMAAPPKRVCUR() const { return amaAppKrvCur_; }
    double FRACOVCRPCUR() const { return fraCovCrpCur_; }
    // Event time of row i (d) and its option (1 drift, 2 drainage, 3 run-off, 4 profile,
    // 5 soil leaching model); an index i <= 0 is taken as 1.
    double DAYEVT(int i) const;
    EventOption OPTEVT(int i) const;
    // Number of rows of the event table (loading events first, then profile dates).
    int NUMROWS() const { return table_.numrow; }
    // Unit of the event report, open for the whole run once the table is built (0 before).
    int EVTFILUNIT() const { return evtFilUnit_; }
    // Cumulative areic drift input (mg.m-2), as the screen report shows it.
    double AMADRFAREICCUM() const { return amaDrfAreicCum_; }

    // Spray-drift event at the current time; cleared by the event step of the
    // water-layer integration.
    bool FLGEVTDRF = false;
    // Atmospheric deposition active.
    bool FLGEVTATMDEP = false;
    // Profile output due; cleared by the substance driver after the profiles.
    bool FLGEVTPRN = false;

  private:
    void validateTable();
    void readLoadingRow(int i, OptLoa optLoa, int& rowsRead);
    // The applied mass as the line gives it; only the soil leaching model's is kept in the table.
    double readApplication(int i, EventOption option);
    void readStretch(int i, EventOption option);
    void checkPeriod(int i, EventOption option);
    void checkSequence(int i, const char* fileType);
    // When loading event i is applied: at its own time when that ends a shell step (or is the
    // start time), else an application of a loading file at the end of the step that holds
    // it; a drift of table Loadings that cannot be applied is warned of.
    void settleApplicationTime(int i);
    // Where loading event i comes from, for the messages: its row of table Loadings, or the
    // application of the loading file that dates it (and that row).
    std::string eventSource(int i) const;
    [[noreturn]] void applicationsTooClose(int i);
    void readProfileRows(int numLoadings, int numProfiles);
    int countApplications(OptLoa optLoa);
    void findStretch(double start, double end, int& first, int& last) const;
    [[noreturn]] void applicationError(int i, const std::string& what);

    Modules& modules_;
    INTERPOLATIONTABLE table_;
    std::vector<double> timApplied_;  // per row from 1: the time at which the event is found
    bool first_ = true;
    bool firstEvtAtmDep_ = true;
    bool filePositioned_ = false;  // drainage or run-off file at its first application line
    int evtFilUnit_ = 0;
    int applicationUnit_ = 0;  // loading file that holds the application lines
    std::string applicationFile_;
    int numEvt_ = 0;
    bool evtLoa_ = false;
    double strWatSysLoaSta_ = 0.0;
    double strWatSysLoaEnd_ = 0.0;
    double amaLoaDrfWatLayCum_ = 0.0;
    double amaDrfAreicCum_ = 0.0;
    double amaAppKrvCur_ = 0.0;
    double fraCovCrpCur_ = 0.0;
    double timLastApp_ = 0.0;
    int rowLastApp_ = 0;  // row of the event table of the latest application (0 before)
};

// A moment as the event messages write it: the date with its hour, also at midnight.
std::string eventDate(double time);

}  // namespace limnex
