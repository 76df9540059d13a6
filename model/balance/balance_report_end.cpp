// BALANCE: the end of the summary report: the balance tables, the percentile ranking and
// its block, the exposure blocks and the project summary.
#include <cmath>
#include <filesystem>

#include "balance/balance.h"
#include "balance/balance_percentile.h"
#include "balance/balance_report_text.h"
#include "shell/sishell.h"

namespace limnex {

using namespace balreport;

namespace {

using enum CallingProgram;

}  // namespace

// Empties the tables collected during the run into the report, one after the other, with their
// headings and separator lines. copyTable clears and closes each table, so a second call would
// find them closed and give warnings instead of rows. The step comes before Close, because the
// target years and percentile values that are set at its end belong to the blocks written there.
void BALANCE::writeEndTables() {
    Modules& m = modules_;
    auto& c = *m.compounds;
    SISHELLLMX& shell = *m.shell;
    const CallingProgram cp = shell.CALLINGPROGRAM;
    const int numCmp = c.GETNUMCMP();
    const double len = lengthWaterBody();
    // Compounds are numbered from 1, while the vectors of tables below start at 0, hence the index
    // i - 1 beside name(i).
    auto name = [&](int i) { return TrimRight(c.CMPNAME(i)); };

    sumLine("");
    sumLine("");
    sumLine("* End of LIMNEX REPORT: Substance properties and substance loadings");
    sumLine("*" + std::string(80, '-'));
    sumLine("");
    sumLine("");

    for (const char* line : {"* Table: Water balance of the waterbody", "* Key to the table"}) {
        sumLine(line);
    }
    sumLine(separator(80));
    for (const char* line :
         {"* DelSto                 Change in volume present in water layer (m3)",
          "* VolPrc                 Volume entered in water body by precipitaton (m3)",
          "* VolDra                 Volume entered in water body by drainage (m3)",
          "* VolRun                 Volume entered in water body by runoff (m3)",
          "* VolUps                 Volume flowed into water body across upstream boundary (m3)",
          "* VolDwn                 Volume flowed out of water body across downstream boundary "
          "(m3)",
          "* "}) {
        sumLine(line);
    }
    sumLine(separator(80));

    // In these Fortran-style formats a slash ends a record, so a leading one puts an empty line
    // before the text. The field f8.2 is eight wide with two decimals: 100 is written as two
    // blanks and 100.00.
    sumFormat("(/,\"* Monthly water balance terms (m3) in water system of \",f8.2,\" m\")", {len});
    sumLine(separator(92));
    // Only the column headings depend on the calling program here; the monthly rows are copied for
    // each of them.
    if (cp != Marela) {
        sumFormat("(\"* \",a4,1x,a5,1x,a10,5x,6(3x,a8))",
                  {"Year", "Month", "Identifier", "DelSto", "VolPrc", "VolDra", "VolRun", "VolUps",
                   "VolDwn"});
        sumLine(separator(92));
    }
    // With false the lines are trimmed at the right; the mass balance tables further down pass
    // true and are filled out to ReportLineLength.
    copyTable(hydSum_, false);
    sumLine(separator(92));

    // For Marela the annual water table is left out altogether and annHydSum_ is not copied.
    if (cp != Marela) {
        sumFormat("(/,\"* Annual water balance terms (m3) in water system of \",f8.2,\" m\")",
                  {len});
        sumLine(separator(100));
        sumFormat("(\"* \",a4,3x,a10,5x,6(5x,a8))", {"Year", "Identifier", "DelSto", "VolPrc",
                                                     "VolDra", "VolRun", "VolUps", "VolDwn"});
        sumLine(separator(100));
        copyTable(annHydSum_, false);
        sumLine(separator(100));
        sumLine("");
        sumLine("");
    }

    // The last simulated day is the day that ends at the end time.
    const bool lastMonthIncomplete = !SISHELLLMX::MONTHCOMPLETE(shell.TIMEND());
    for (auto& table : balSum_) copyTable(table, true);
    // Written once after all the monthly tables and not per table; the sediment tables below
    // repeat it.
    if (lastMonthIncomplete) sumLine("* Last month not complete");
    sumFormat("(/,\"* \",a166)", {std::string(166, '-')});

    for (int i = 1; i <= numCmp; ++i) {
        sumFormat("(/,\"* \",a160)", {std::string(160, '-')});
        sumFormat("(\"* \",a,2x,f8.2,a,2x,a)", {"Annual mass balance terms (g) in water system of ",
                                                len, " m for compound: ", name(i)});
        // The headings are fixed text, while the rows were formatted when they were collected. A
        // change of column width has to be made in both places.
        sumLine(
            "* Year      DelAma      AmaIni      AmaDrf   AmaAtmDep      AmaDra      AmaRnO    "
            "AmaSedIn   AmaSedOut      AmaDwn      AmaUps      AmaTra      AmaFor      AmaVol ");
        sumLine(separator(160));
        copyTable(annBalSum_[static_cast<std::size_t>(i - 1)], true);
    }
    sumFormat("(/,\"* \",a160)", {std::string(160, '-')});
    sumLine("");
    sumLine("");

    for (auto& table : balSedSum_) copyTable(table, true);
    if (lastMonthIncomplete) sumLine("* Last month not complete");
    sumFormat("(/,\"* \",a106)", {std::string(106, '-')});
    sumLine("");
    sumLine("");

    for (int i = 1; i <= numCmp; ++i) {
        sumFormat("(/,\"* \",a104)", {std::string(104, '-')});
        sumFormat("(\"* \",a,2x,f8.2,a,2x,a)",
                  {"Annual mass balance terms (g) in sediment system of ", len,
                   " m for compound: ", name(i)});
        sumLine(
            "* Year      DelAmaSed   AmaIniSed   AmaErs    AmaWatIn   AmaWatOut      AmaDwnSed   "
            "AmaTraSed   AmaForSed");
        sumLine(separator(104));
        copyTable(annBalSedSum_[static_cast<std::size_t>(i - 1)], true);
    }
    sumFormat("(/,\"* \",a104)", {std::string(104, '-')});

    // A ranking needs more than one period. writeProjectSummary tests the same condition, since it
    // prints results of this block; the two tests have to change together.
    if (percentileReport_ && numPrd_ > 1) writePercentileBlock();

    // Every compound has a target year for the exposure files: without a percentile
    // ranking it is the last simulated year.
    if (!yeaPerSet_) {
        const int lastYear = static_cast<int>(SISHELLLMX::GETYEAR(shell.TIMEND()));
        // Gives every compound an entry, so that YEAPER finds a year for each of them instead of
        // returning 0.
        yeaPer_.assign(static_cast<std::size_t>(numCmp), lastYear);
        // These two programs are warned that the year does not come from a ranking; for the others
        // the last year is used without a message.
        if (cp == Velmor || cp == Soram) {
            shell.ERRORRECORD.set(-2, "PrintBalance", "No percentile ranking of the yearly peaks",
                                  "Target year of the exposure files is the last simulated year: " +
                                      std::to_string(lastYear));
            shell.PRINTWARNING(Warning::Block);
        }
    }
}

// Ranks the yearly peaks, lists them, and then derives per compound the value at the target
// percentile and the year that goes with it. Each list in target_ must hold a peak for all n
// periods, with its date as dd-Mon-yyyy, because the peaks are read by rank up to n and the year
// is cut out of the text.
void BALANCE::writePercentileBlock() {
    Modules& m = modules_;
    auto& c = *m.compounds;
    SISHELLLMX& shell = *m.shell;
    const CallingProgram cp = shell.CALLINGPROGRAM;
    const int numCmp = c.GETNUMCMP();
    const int n = numPrd_;
    auto name = [&](int i) { return TrimRight(c.CMPNAME(i)); };

    sumFormat("(/,\"* Concentration summary per summary period:\")", {});
    sumLine(separator(62));
    // Sorts the lists in place. From here on the position in target_ is the rank and no longer the
    // order of the years, which all the lookups below depend on.
    for (auto& peaks : target_) balpct::sortPeaks(peaks);
    // One list serves all compounds, as a percentile depends on the rank and the number of periods
    // and not on the values.
    percentile_.assign(static_cast<std::size_t>(n), 0.0);
    for (int k = 1; k <= n; ++k)
        percentile_[static_cast<std::size_t>(k - 1)] = balpct::percentile(k, n);
    for (int i = 1; i <= numCmp; ++i) {
        const auto& peaks = target_[static_cast<std::size_t>(i - 1)];
        sumFormat("(/,\"* \",a4,13x,a10,2x,a7,1x,a15,6x,a4)",
                  {"Rank", "Identifier", "Percent", "ConLiqWatLayTgt", "Year"});
        sumFormat("(\"* \",a4,29x,a3,10x,a6)", {"(-)", "(%)", "(ug/L)", ""});
        const std::string identifier = padded("ConWatLay_" + name(i), 15);
        for (int k = 1; k <= n; ++k) {
            const auto& peak = peaks[static_cast<std::size_t>(k - 1)];
            // In 17-May-1998 the year starts at position 7, counted from 0. The text must be at
            // least that long, or substr throws.
            const std::string year = peak.day.substr(7, 4);
            const double p = percentile_[static_cast<std::size_t>(k - 1)];
            // A peak below 1e-25 is written as 0.00 through the numeric field; other peaks go out
            // as the text made by valueText.
            if (peak.value < 1e-25) {
                sumFormat("(2x,i4,1x,a22,1x,f8.2,1x,f15.2,6x,a4)",
                          {k, TrimRight(identifier), p, 0.0, year});
            } else {
                sumFormat("(2x,i4,1x,a22,1x,f8.2,1x,a15,6x,a4)",
                          {k, TrimRight(identifier), p, valueText(peak.value), year});
            }
        }
    }
    sumFormat("(/,\"* \",a80)", {std::string(80, '-')});

    sumLine("* LIMNEX REPORT: Target percentiles water layer");
    sumFormat("(\"* Start date simulation :   \",a)", {date11(shell.TIMSTART())});
    sumFormat("(\"* End date simulation   :   \",a)", {date11(shell.TIMEND() - 1.0)});
    sumLine("*");
    sumLine("* Time window for selecting the maximum concentration:");
    sumLine("* Evaluation period");
    sumLine("* Start     End");
    // The window is held as day numbers; its texts are those of the days themselves.
    sumFormat("(2x,a6,4x,a6)", {SISHELLLMX::DAYTOSTR(STATIMPRDTGT - 1.0).substr(0, 6),
                                SISHELLLMX::DAYTOSTR(ENDTIMPRDTGT - 1.0).substr(0, 6)});

    const double t = targetPercentile_;
    // The whole number is for the texts only: a target of 92.5 is named 92, while ranking and
    // interpolation use t itself.
    const int tInt = static_cast<int>(t);
    // The lines name the percentile in two columns; 100, the top of its range, takes three.
    auto percentileField = [tInt](std::string format) {
        // A number too wide for its field is written as asterisks in this kind of format, so 100
        // needs i3. Only the first i2 is replaced, and a format without one would make replace
        // throw; each format passed in must hold exactly one.
        if (tInt >= 100) format.replace(format.find("i2"), 2, "i3");
        return format;
    };
    for (int i = 1; i <= numCmp; ++i) {
        const auto& peaks = target_[static_cast<std::size_t>(i - 1)];
        // Reads a peak by its rank, counted from 1, in the sorted list.
        auto v = [&](int k) { return peaks[static_cast<std::size_t>(k - 1)].value; };
        sumFormat("(/,\"* Percentile summary for substance \",a)", {name(i)});
        sumLine(separator(80));
        sumFormat("(\"* \",a6,5x,a7,12x,a17)", {"Period", "Date of", "Maximum substance"});
        sumFormat("(\"* \",a6,4x,a8,12x,a22)", {"number", " maximum ", "concentration in water"});
        sumFormat("(\"* \",30x,a6)", {"(ug/L)"});
        sumLine(separator(80));
        if (percentileReport_) copyTable(perSum_[static_cast<std::size_t>(i - 1)], false);

        // The year is taken from the closest rank for every program, even where the value is
        // interpolated. With 20 periods and t = 90 that is rank 19, while Soram interpolates
        // halfway between ranks 18 and 19.
        const int closest = balpct::closestRank(n, t);
        const int year = std::stoi(peaks[static_cast<std::size_t>(closest - 1)].day.substr(7, 4));
        yeaPer_[static_cast<std::size_t>(i - 1)] = year;
        // Stays 0 for a calling program that none of the branches below names, and is stored as
        // such.
        double value = 0.0;
        if (cp == Velmor) {
            value = v(closest);
            sumFormat(percentileField("(/,\"* The peak concentration of \",a,\" closest to the "
                                      "\",i2,\"th percentile is \",a12,\" ug/L\")"),
                      {name(i), tInt, valueText(value)});
        } else if (cp == Marela) {
            // The highest rank has no rank above it: its value stands.
            value = balpct::interpolate(peaks, closest, t);
            // Uses the same limit as the ranked list, so a value shown there as zero is not kept
            // as a tiny number here.
            if (value < 1e-25) value = 0.0;
        } else if (cp == Soram) {
            const std::string line = percentileField(
                "(\"* The \",i2,\" percentile peak concentration of \",a,\" is \",a12,\" ug/L.\")");
            // With 5 periods the percentiles run from 10 to 90, and a target on either end counts
            // as outside: t = 90 gives the highest peak and the note. What is left for the last
            // branch lies strictly between two ranks.
            if (balpct::rangeOf(n, t) == balpct::Range::Below) {
                value = v(1);
                sumFormat(line, {tInt, name(i), valueText(value)});
                sumLine(
                    "* Note that the selected percentile is below the range of available "
                    "percentiles. In that case the lowest peak concentration of the series is "
                    "given.");
            } else if (balpct::rangeOf(n, t) == balpct::Range::Above) {
                value = v(n);
                sumFormat(line, {tInt, name(i), valueText(value)});
                sumLine(
                    "* Note that the selected percentile is above the range of available "
                    "percentiles. In that case the highest peak concentration of the series is "
                    "given.");
            } else {
                // lowerRank gives at most n - 1, so there is a rank above it to interpolate with.
                value = balpct::interpolate(peaks, balpct::lowerRank(n, t), t);
                sumFormat(percentileField("(\"* The \",i2,\" percentile peak concentration of "
                                          "\",a,\" is \",a12,\" ug/L \")"),
                          {tInt, name(i), valueText(value)});
            }
        }
        c.SETCOMPOUNDPROPERTY(conLiqWatLayPrc_, i, value);
    }
    // Keeps writeEndTables from replacing the years just set by the last simulated year.
    yeaPerSet_ = true;
    sumFormat("(/,\"* End of LIMNEX REPORT: Target percentiles water layer\")", {});
    sumFormat("(\"* \",a80,/)", {std::string(80, '-')});
}

// The block has two forms. For Zentro it is copied from tables held in memory; for the other
// programs that get here it is read back from two files. Marela gets none, nor does a run without
// an exposure report.
void BALANCE::writeExposureBlocks() {
    Modules& m = modules_;
    SISHELLLMX& shell = *m.shell;
    const CallingProgram cp = shell.CALLINGPROGRAM;
    if (cp == Marela || !shell.EXPOSUREREPORT()) return;
    if (cp == Zentro) {
        sumLine(separator(80));
        sumLine("* LIMNEX REPORT: Exposure in Waterbody");
        for (auto& table : pecSwAnn_) copyTable(table, false);
        for (auto& table : pecSw_) copyTable(table, false);
        for (auto& table : pecSed_) copyTable(table, false);
        // The warnings are placed inside the block, before its closing line. The flag then tells
        // CLOSESUMMARY not to print them a second time.
        shell.PRINTWARNING(Warning::RunEnd);
        warningBannerWritten_ = true;
        sumFormat("(/,\"* End of LIMNEX REPORT: Exposure in Waterbody\")", {});
        sumFormat("(\"* \",a80,/)", {std::string(80, '-')});
        return;
    }
    sumLine(separator(100));
    sumLine(
        "* LIMNEX REPORT: Time weighted average exposure concentrations (TWA) water layer "
        "selected year");
    // The targets table and the maximum target TWA, as the exposure statistics left them.
    auto& units = shell.units();
    // The file may still be open on a unit of the code that wrote it, or be closed. An open unit
    // is looked up by file name and used as it is; otherwise the file is opened here. If that
    // fails, a warning is given and the rest of the report goes on.
    auto copyFile = [&](std::string_view file, bool remove) {
        int unit = 0;
        for (int u : units.OpenUnits()) {
            if (units.FileName(u).filename() == file) unit = u;
        }
        // Unit 0 stands for not found. Remembering who opened the file decides below whether it
        // may be closed.
        const bool own = unit == 0;
        if (own) {
            auto free = units.FreeUnit();
            if (!free || !units.OpenExisting(*free, std::string(file))) {
                shell.ERRORRECORD.set(-2, "PrintBalance",
                                      "Table " + std::string(file) + " could not be copied",
                                      "into the summary report; the report lacks its lines");
                shell.PRINTWARNING(Warning::Block);
                return;
            }
            unit = *free;
        }
        // A unit that was just written stands at its end, and without the rewind no line would be
        // read from it.
        units.Rewind(unit);
        std::string line;
        while (units.ReadLine(unit, line) == ReadStatus::Ok) sumLine(TrimRight(line));
        // Removal closes the unit whoever opened it. Without removal, a file that was found open
        // is left open for its owner and only one opened here is closed.
        if (remove) {
            units.CloseAndDelete(unit);
        } else if (own) {
            units.Close(unit);
        }
    };
    // The targets file stays on disk, whereas the second file is deleted once it has been copied.
    copyFile(files::TargetTmpFile, false);
    copyFile(files::TwaTmpFile, true);
    // Drops period rows that were not copied, as happens when writePercentileBlock did not run.
    for (auto& table : perSum_) table = ScratchTable{};
    sumFormat(
        "(/,\"* End of LIMNEX REPORT: Time weighted average exposure concentrations (TWA) water "
        "layer selected year\")",
        {});
    sumFormat("(\"* \",a100,/)", {std::string(100, '-')});
}

void BALANCE::writeProjectSummary() {
    Modules& m = modules_;
    auto& c = *m.compounds;
    SISHELLLMX& shell = *m.shell;
    // Without the percentile block there are no results to list. CLOSESUMMARY then prints the
    // warnings, unless the exposure block already has.
    if (!(percentileReport_ && numPrd_ > 1)) return;
    sumLine(separator(40));
    sumLine("* LIMNEX REPORT: Project_Summary");
    sumLine("* Report_type         Percentile");
    sumFormat("(\"* Run_Id              \",a)", {TrimRight(shell.GETRUN())});
    sumFormat("(\"* Location            \",a)", {TrimRight(location_)});
    sumFormat("(\"* Meteo_station       \",a)", {TrimRight(meteoStation_)});
    sumFormat("(\"* Substance           \",a)", {TrimRight(substanceName_)});
    for (int i = 1; i <= c.GETNUMCMP(); ++i) {
        sumFormat("(\"* Result_\",a,6x,a12,2x,\"ug/L\")",
                  {TrimRight(c.CMPNAME(i)), valueText(CONLIQWATLAYPRC(i))});
    }
    // As in the exposure block, the flag set after this call keeps CLOSESUMMARY from repeating the
    // warnings.
    shell.PRINTWARNING(Warning::RunEnd);
    warningBannerWritten_ = true;
    sumFormat("(/,\"* End of LIMNEX REPORT: Project_Summary\")", {});
    sumLine(separator(40));
    sumLine("");
}

}  // namespace limnex
