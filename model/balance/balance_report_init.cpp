// BALANCE: first call of the summary report: the rest of the header block, the echo of the
// substances and loadings, and the scratch tables with their heads.
#include <filesystem>

#include "balance/balance.h"
#include "balance/balance_neighbours.h"
#include "balance/balance_report_text.h"
#include "hydrology/hydr.h"
#include "loadings/event.h"
#include "properties/partitioning.h"
#include "properties/transfrm.h"
#include "shell/lmxtim.h"
#include "shell/sishell.h"
#include "waterbody/watlay.h"

namespace limnex {

using namespace balreport;

namespace {

using enum CallingProgram;
using enum SystemKind;

constexpr double ZeroCelsius = 273.15;
// One m3 is 1000 L and one g is 0.001 kg, so a sorption coefficient of 0.0001 m3.g-1 prints as
// 100.00 L.kg-1.
constexpr double PerMillion = 1.0e6;  // m3.g-1 to L.kg-1

std::string f(std::string_view descriptor, double x) {
    return FormatReal(descriptor, x);
}

}  // namespace

// Runs in a fixed order: the stores are made first, then the texts are read, the parent name is
// checked, the header is written and the tables are created. The check and the header both use
// texts that readReportTexts fetches. The water volumes are set last, so that the balance rows
// count from the start of the substance phase.
void BALANCE::initialiseReport() {
    reportInitialised_ = true;
    Modules& m = modules_;
    auto& c = *m.compounds;
    const int numCmp = c.GETNUMCMP();
    const double now = m.timer->GETTIMLMX();

    // Lateral-entry maxima start at 0, their times at the start.
    maxVvrLiqLat_ = 0.0;
    maxVvrLiqLatTim_ = 0.0;
    // The code that updates and prints these maxima indexes the stores directly, without asking
    // whether they exist, so they have to be made here before the first water step.
    for (auto* p : {&maxFlmLat_, &maxConLiqLat_, &maxFlmErs_}) c.CREATECOMPOUNDPROPERTY(*p);
    // The time lists are zero-based: compound i has its time at i - 1. They need numCmp entries,
    // because updateLateralMaxima and writeLateralRows index them without a bounds check.
    flmLatAnnMaxTim_.assign(static_cast<std::size_t>(numCmp), now);
    conLiqLatAnnMaxTim_.assign(static_cast<std::size_t>(numCmp), now);
    maxFlmErsAnnTim_.assign(static_cast<std::size_t>(numCmp), now);

    // The mass stores keep what was present at the last written row. A month or year row prints
    // the present mass minus this value, and then replaces it with the present mass.
    for (auto* p : {&monWatMass_, &monSedMass_, &annWatMass_, &annSedMass_, &conLiqWatLayPrc_})
        c.CREATECOMPOUNDPROPERTY(*p);
    // One store per balance term, found through idx(term). Each keeps the running total as it
    // stood at the previous month or year end, so that a row can print the difference. With a
    // total of 5.0 g at the last row and 7.5 g now, the row shows 2.5.
    for (auto& p : monWat_) c.CREATECOMPOUNDPROPERTY(p);
    for (auto& p : annWat_) c.CREATECOMPOUNDPROPERTY(p);
    for (auto& p : monSed_) c.CREATECOMPOUNDPROPERTY(p);
    for (auto& p : annSed_) c.CREATECOMPOUNDPROPERTY(p);
    yeaPer_.assign(static_cast<std::size_t>(numCmp), 0);
    // Each compound gets an empty list. collectYearPeaks appends one peak with its date for each
    // counted year when the program is Marela, Velmor or Soram.
    target_.assign(static_cast<std::size_t>(numCmp), {});

    // Has to come first of these four calls, since the name check compares substanceName_ and the
    // header prints the texts.
    readReportTexts();
    checkParentName();
    writeHeaderAndSubstances();
    createScratchTables();

    // The water-volume check of the substance phase starts here: what the hydrology phase
    // summed belongs to that phase.
    auto& h = *m.hydrology;
    // One volume, taken at the old depths, serves as the previous and the initial volume of the
    // check and as the baseline of the month and year rows. They therefore all measure storage
    // change from the same moment.
    const double v0 = volumeAtDepthsOld();
    h.VolPrv = v0;
    h.VolIni = v0;
    // sumWaterVolumes only ever adds to these sums. Without the zeros, the volumes moved before
    // this point would be counted against a starting volume that already contains their effect.
    h.VolUps = h.VolDwn = h.VolDra = h.VolPrc = h.VolRun = 0.0;
    // The previous values matter most here: with v0 = 100 m3 and 103 m3 at the first month end,
    // the first hydrology row shows a storage change of 3.
    volStoMon_ = volStoMonPrv_ = volStoAnn_ = volStoAnnPrv_ = v0;
}

// Fetches each text by its key and keeps it as read. Trailing blanks are removed where the text is
// used, so code that compares or prints these members has to trim them itself.
void BALANCE::readReportTexts() {
    SISHELLLMX& shell = *modules_.shell;
    shell.RDSTRING("Location", location_);
    shell.RDSTRING("SubstanceName", substanceName_);
    // Emptied before the read, so that no earlier station name can remain if the read leaves the
    // string as it was.
    meteoStation_.clear();
    shell.RDSTRING("MeteoStation", meteoStation_);
    shell.RDSTRING("OptFloWat", optFloWatText_);
    // Read under the same condition as the header line that prints it; the two conditions have to
    // change together.
    if (shell.CALLINGPROGRAM == Zentro) shell.RDSTRING("ApplicationScheme", applicationScheme_);
    shell.RDSTRING("TimStart", timStartText_);
    shell.RDSTRING("TimEnd", timEndText_);
}

// Compound 1 has to be the parent because the balance rows give the initial mass to compound 1
// alone, and the correction factor for upstream metabolites is printed for compound 1 only. A
// matching name returns at once; otherwise both names go into the error record before it is
// printed.
void BALANCE::checkParentName() {
    const std::string first = TrimRight(modules_.compounds->CMPNAME(1));
    // Trailing blanks do not count as a difference, but case does: "ABC  " matches "ABC", while
    // "abc" does not.
    if (first == TrimRight(substanceName_)) return;
    SISHELLLMX& shell = *modules_.shell;
    shell.ERRORRECORD.set(-1, "", "Fatal for compounds table, first compound must be parent",
                          "First compound is " + padded(first, 5),
                          "Parent is " + padded(TrimRight(substanceName_), 5));
    shell.PRINTERROR();
}

// Writes straight to the summary, in reading order: the rest of the header, a block per substance,
// then the loadings. It ends with the column heads of the lateral-entry table, and
// writeLateralRows puts its rows below them at each year end. A line added to the summary between
// the two would separate heads from rows.
void BALANCE::writeHeaderAndSubstances() {
    Modules& m = modules_;
    auto& c = *m.compounds;
    auto& tra = *m.transformation;
    auto& part = *m.partitioning;
    auto& h = *m.hydrology;
    const CallingProgram cp = m.shell->CALLINGPROGRAM;
    const int numCmp = c.GETNUMCMP();
    // Compound numbers start at 1 here and in the loops below.
    auto name = [&](int i) { return TrimRight(c.CMPNAME(i)); };

    sumLine("* Scenario                : " + TrimRight(location_));
    sumLine("* Meteo Station           : " + TrimRight(meteoStation_));
    sumLine("* Substance               : " + TrimRight(substanceName_));
    sumLine("* Flow Type               : " + TrimRight(optFloWatText_));
    sumLine("* Water Body Type         : " + TrimRight(m.waterLayer->WaterbodyID));
    if (cp == Zentro) sumLine("* Application Scheme      : " + TrimRight(applicationScheme_));
    sumLine("* Simulation Period       : " + TrimRight(timStartText_) + " to " +
            TrimRight(timEndText_));
    sumLine(separator(80));
    sumLine("* ");
    headerClosed_ = true;
    sumLine("* End of LIMNEX REPORT: Header");
    sumLine(separator(80));
    sumLine("");
    sumLine("");
    sumLine(separator(80));

    sumLine("* LIMNEX REPORT: Substance properties and substance loadings");
    sumLine("*");
    sumLine("* Summary for the following substances");
    sumLine("*");
    // The substance number printed here is the compound number that the scratch tables also use,
    // so the order of blocks and tables agrees.
    for (int i = 1; i <= numCmp; ++i) {
        const std::string measuredAt = "  measured at (C) : ";
        sumLine("* Substance " + FormatInteger("i2", i) + ":  " + name(i));
        sumLine("* Molar mass (g.mol-1)           : " + f("f8.1", c.MOLMAS(i)));
        sumLine("* Saturated vapour pressure (Pa) : " + f("e10.3", balnb::preVapRef(m, i)) +
                measuredAt + f("f4.1", balnb::temRefVap(m, i) - ZeroCelsius));
        sumLine("* Water solubility (mg.L-1)      : " + f("e10.3", balnb::slbWatRef(m, i)) +
                measuredAt + f("f4.1", balnb::temRefSlb(m, i) - ZeroCelsius));
        sumLine("* Half-life in water (d)         : " + f("f10.2", tra.DT50WATREF(i)) + measuredAt +
                f("f4.1", tra.TEMREFTRAWAT(i) - ZeroCelsius));
        // A MARELA pond reads no half-life in the sediment: nothing transforms there.
        if (cp == Marela)
            sumLine(
                "* Half-life in sediment (d)      : not read, no transformation in the "
                "sediment");
        else
            sumLine("* Half-life in sediment (d)      : " + f("f10.2", tra.DT50SEDREF(i)) +
                    measuredAt + f("f4.1", tra.TEMREFTRASED(i) - ZeroCelsius));
        // The coefficient is scaled before formatting: 0.001 m3.g-1 becomes 1000.00 L.kg-1. The
        // exponent in the next line has no unit and is printed as held.
        sumLine("* Kom susp.solids (coef. for sorption on organic matter) (L.kg-1) : " +
                FormatRealWidened("f10.2", part.KOMSUSSOL(i) * PerMillion));
        sumLine("* Freundlich exponent (-)                                         : " +
                f("f10.2", part.EXPFRESUSSOL(i)));
        sumLine("* Kom sediment (coef. for sorption on organic matter)    (L.kg-1) : " +
                FormatRealWidened("f10.2", part.KOMSED(i) * PerMillion));
        sumLine("* Freundlich exponent (-)                                         : " +
                f("f10.2", part.EXPFRESED(i)));
        sumLine("* Kmp (coef. for sorption on macrophytes-dry weight)     (L.kg-1) : " +
                FormatRealWidened("f10.2", part.COFSORMPH(i) * PerMillion));
        // Goes through the possible products j of substance i. The substance itself is skipped, as
        // are pairs whose fraction does not exceed 1e-20, so a pair without a reaction leaves no
        // line. A fraction of 0.25 from 1 to 2 gives one line in the block of substance 1 and none
        // in that of 2.
        for (int j = 1; j <= numCmp; ++j) {
            if (j == i || !SISHELLLMX::GREATERTHAN(tra.FRAPRTDAUWAT(i, j), 1e-20)) continue;
            sumLine("* Metabolite formed in water: " + name(i) + " -> " + name(j) +
                    FormatRealWidened("f6.2", tra.FRAPRTDAUWAT(i, j)));
            // The factor concerns metabolites formed from the parent upstream, hence i == 1. It is
            // printed just for a Zentro water course with upstream input switched on.
            if (i == 1 && cp == Zentro && h.OPTWATERSYSTEMTYPE() == WaterCourse &&
                h.OPTUPSINP() == OptUpsInp::Yes) {
                sumLine("* Correction Factor formation of water metabolite " + name(j) + " : " +
                        f("f7.4", tra.FRAMETFORUPS(j)));
                sumLine("* in upstream catchment, location:  " + TrimRight(location_));
            }
        }
        for (int j = 1; j <= numCmp; ++j) {
            if (j == i || !SISHELLLMX::GREATERTHAN(tra.FRAPRTDAUSED(i, j), 1e-20)) continue;
            sumLine("* Metabolite formed in sediment: " + name(i) + " -> " + name(j) +
                    FormatRealWidened("f6.2", tra.FRAPRTDAUSED(i, j)));
        }
        sumLine("*");
    }

    // The Soram summary ends with the substances: neither loadings nor lateral heads follow.
    // writeYearRows keeps to this by not calling writeLateralRows for Soram.
    if (cp == Soram) return;
    sumLine("*");
    sumLine("* Summary for the substance loadings");
    sumLine("*");
    sumLine("* Application pattern and deposition by drift on water surface");
    // The event table as the event handler echoed it.
    auto& units = m.shell->units();
    // Unit 0 stands for no unit. The handler's own unit is preferred; if its number is set but the
    // unit is no longer open, it is treated as 0 and the file is tried instead.
    int eventUnit = m.eventHandler->EVTFILUNIT();
    if (eventUnit != 0 && !units.IsOpen(eventUnit)) eventUnit = 0;
    bool ownUnit = false;
    // Second choice: open the temporary event file on a free unit. If the file is absent, no unit
    // is free or opening fails, eventUnit stays 0 and the section is left without a table.
    if (eventUnit == 0 && std::filesystem::exists(files::EventTmpFile)) {
        if (auto free = units.FreeUnit(); free && units.OpenExisting(*free, files::EventTmpFile)) {
            eventUnit = *free;
            ownUnit = true;
        }
    }
    if (eventUnit != 0) {
        // The unit may stand at the end of what was written to it, so reading has to begin from
        // the top.
        units.Rewind(eventUnit);
        std::string line;
        // Any status other than Ok ends the echo, a failed read as well as the end of the file.
        while (units.ReadLine(eventUnit, line) == ReadStatus::Ok) {
            sumLine(TrimRight(padded(line, ReportLineLength)));
        }
        // A unit opened above is closed again here, while the handler's unit is left open because
        // it still belongs to the handler.
        if (ownUnit) units.Close(eventUnit);
    }
    sumLine("*");
    sumLine("*");
    const OptLoa optLoa = h.OPTLOA();
    // These are loading options, not calling programs: a run called by Soram has already returned
    // above. An option without a case writes no line.
    switch (optLoa) {
        case OptLoa::DriftOnly:
            sumLine("* No lateral entries");
            break;
        case OptLoa::Korva:
            sumLine("* Lateral entry: drainage       Simulated by: KORVA");
            break;
        case OptLoa::Macro:
            sumLine("* Lateral entry: drainage       Simulated by: MACRO");
            break;
        case OptLoa::Przm:
            sumLine("* Lateral entries: runoff and erosion       Simulated by: PRZM");
            break;
        case OptLoa::Soram:
            sumLine("* No lateral entries; entry from greenhouse basin simulated by: Soram");
            break;
        default:
            break;
    }
    // The list of soil compounds counts from 1 and its first entry is passed over, so a list of
    // one names no metabolite. Entry k sits at index k - 1, entries below 1 are skipped, and at()
    // throws when the count is larger than the list.
    if (optLoa != OptLoa::DriftOnly) {
        for (int k = 2; k <= c.GETNUMCMPSOL(); ++k) {
            const int cmp = c.CMPSOLLST.at(static_cast<std::size_t>(k - 1));
            if (cmp >= 1) sumLine("* Soil metabolite: " + name(cmp));
        }
    }
    sumLine("*");
    sumLine("*");
    sumLine("");
    sumLine("* Maximum hourly fluxes from lateral entries");
    sumLine("* Year   Type      Water/Substance      Flux                       Date");
}

// The tables are lists of lines that the month-end and year-end code extends. The per-compound
// lists are filled in compound order, so that index i - 1 belongs to compound i; the row writers
// depend on that. Month tables receive their heads here, while the annual balance tables start
// without one.
void BALANCE::createScratchTables() {
    Modules& m = modules_;
    auto& c = *m.compounds;
    SISHELLLMX& shell = *m.shell;
    const CallingProgram cp = shell.CALLINGPROGRAM;
    const int numCmp = c.GETNUMCMP();
    const std::string len = f("f8.2", lengthWaterBody());
    auto name = [&](int i) { return TrimRight(c.CMPNAME(i)); };

    balSum_.clear();
    balSedSum_.clear();
    for (int i = 1; i <= numCmp; ++i) {
        balSum_.push_back(newTable(schemeA("balsum", i)));
        balSedSum_.push_back(newTable(schemeA("balsedsum", i)));
    }
    // The key is written once, above the table of compound 1. The test also protects front(),
    // which must not be called on an empty list.
    if (numCmp >= 1) {
        auto& w = balSum_.front().lines;
        w.push_back("* Table: Mass balance of substance in the water system of " + len + " m");
        w.push_back("* Key to the table");
        w.push_back(separator(80));
        for (const char* key :
             {"* DelAma                 Change in mass present in water layer system (g)",
              "* AmaIni                 Mass initially present in water layer (g)",
              "* AmaDrf                 Loading of water body by drift (g)",
              "* AmaAtmDep              Loading of water body by atmopheric deposition (g)",
              "* AmaDra                 Loading of water body by drainage (g)",
              "* AmaRnO                 Loading of water body by run-off (g)",
              "* AmaSedIn               Mass penetrated into sediment (g)",
              "* AmaSedOut              Mass transfered out of sediment (g)",
              "* AmaDwn                 Mass flowed across downstream boundary end (g)",
              "* AmaUps                 Mass flowed across upstream boundary end (g)",
              "* AmaTra                 Mass transformed in water layer (g)",
              "* AmaFor                 Mass formed in water layer (g)",
              "* AmaVol                 Mass volatilised from water layer (g)"}) {
            w.push_back(key);
        }
        w.push_back("* ");
        w.push_back(separator(80));
        auto& s = balSedSum_.front().lines;
        s.push_back("* Table: Mass balance of substance in the sediment system of " + len + " m");
        s.push_back("* Key to the table");
        s.push_back(separator(80));
        for (const char* key :
             {"* DelAmaSed              Change in mass present in sediment system (g)",
              "* AmaIniSed              Mass initially present in sediment (g)",
              "* AmaErs                 Loading of sediment by erosion (g)",
              "* AmaWaterIn             Mass transfered to water layer (g)",
              "* AmaWaterOut            Mass transfered from water layer (g)",
              "* AmaDwnSed              Mass flowed across boundary to deeper layers (g)",
              "* AmaTraSed              Mass transformed in sediment (g)",
              "* AmaFor                 Mass formed in sediment (g)"}) {
            s.push_back(key);
        }
        s.push_back("* ");
        s.push_back(separator(80));
    }

    annBalSum_.clear();
    for (int i = 1; i <= numCmp; ++i) {
        annBalSum_.push_back(newTable(schemeA("annbalsum", i)));
        auto& w = balSum_[static_cast<std::size_t>(i - 1)].lines;
        w.push_back("");
        w.push_back(separator(166));
        w.push_back("* Monthly mass balance terms (g) in water system of   " + len +
                    " m for compound:   " + name(i));
        // The thirteen value columns follow the order in which writeMonthRows passes its values. A
        // term that is moved or added has to change in the key, in this head and in that call.
        w.push_back(
            "* Year   Month    DelAma      AmaIni      AmaDrf   AmaAtmDep      AmaDra      AmaRnO"
            "   AmaSedIn    AmaSedOut      AmaDwn      AmaUps      AmaTra      AmaFor      "
            "AmaVol ");
        w.push_back(separator(166));
    }
    annBalSedSum_.clear();
    for (int i = 1; i <= numCmp; ++i) {
        annBalSedSum_.push_back(newTable(schemeA("annbalsedsum", i)));
        auto& s = balSedSum_[static_cast<std::size_t>(i - 1)].lines;
        s.push_back("");
        s.push_back(separator(106));
        s.push_back("* Monthly mass balance terms (g) in sediment of waterbody system of   " + len +
                    " m for compound:   " + name(i));
        // The eight sediment columns are tied in the same way to the second loop of
        // writeMonthRows.
        s.push_back(
            "* Year   Month    DelAmaSed   AmaIniSed   AmaErs      AmaWatIn    AmaWatOut   "
            "AmaDwnSed   AmaTra      AmaFor");
        s.push_back(separator(106));
    }

    // The month table is made for every program, though writeMonthRows adds no rows to it for
    // Marela. The annual table is not made for Marela, and writeYearRows leaves it alone under the
    // same condition.
    hydSum_ = newTable("hydsum.tmp");
    if (cp != Marela) annHydSum_ = newTable("annhydsum.tmp");

    percentileReport_ = shell.PERCENTILEREPORT();
    perSum_.clear();
    // The target percentile, between 0 and 100, is read only when the report is asked for.
    // Otherwise perSum_ stays empty, and collectYearPeaks indexes it under this same flag.
    if (percentileReport_) {
        shell.RDFLOAT(targetPercentile_, "TargetPercentile", "(%)", 0.0, 100.0);
        for (int i = 1; i <= numCmp; ++i) perSum_.push_back(newTable(schemeB("persum", i)));
    }

    pecSwAnn_.clear();
    if (cp == Zentro) {
        // The water peak recorder has taken in the start of the substance phase already.
        if (!PECSWANNMAX.created) c.CREATECOMPOUNDPROPERTY(PECSWANNMAX);
        if (!TIMPECSWANNMAX.created) c.CREATECOMPOUNDPROPERTY(TIMPECSWANNMAX);
        auto& wl = *m.waterLayer;
        const int numSeg = wl.GETNUMSEG();
        for (int i = 1; i <= numCmp; ++i) {
            ScratchTable table = newTable(schemeA("PECswAnn", i));
            // The heading names the last segment: with ten segments of 10 m starting at 0 it reads
            // from 90.00 to 100.00 m. In the unit line, \xB5 is the single-byte micro sign; the g
            // after it is not a hexadecimal digit, so the escape ends there. A letter from a to f
            // in that place would be taken into the escape.
            table.lines = {"",
                           "",
                           "* Table: Annual maximum exposure concentrations in water layer of "
                           "substance: " +
                               name(i),
                           "* In segment from " + f("f8.2", wl.XBOU(numSeg - 1)) + " to " +
                               f("f8.2", wl.XBOU(numSeg)) + " m in water body",
                           separator(80),
                           "* Year                  Concentration        Date                 "
                           "Daynr",
                           "*" + std::string(25, ' ') + "\xB5g.L-1",
                           separator(80)};
            pecSwAnn_.push_back(std::move(table));
        }
    }
}

}  // namespace limnex
