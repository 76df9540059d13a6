// Status printing of the substance phase, the profile rows and the weather fluxes
// handed to the segments for calling program Marela.
#include <algorithm>
#include <cmath>

#include "main/limnex.h"
#include "main/limnex_internal.h"
#include "main/limnex_owned.h"
#include "shell/fortran_format.h"
#include "shell/sishell_files.h"

namespace limnex {

using namespace mainprog;

namespace {

// One output variable of the status print: whether it is due (its switch not read yet, or
// on) and its print routine. Plain function pointers in a table made at compile time: the
// status print runs at every print time.
struct StatusRow {
    // Both pointers take the module table as argument, because a plain function pointer cannot
    // carry a captured object.
    bool (*due)(Modules&);
    void (*print)(Modules&);
    // Rows that leave this out, as those of bySwitch, always and tem do, are open to every calling
    // program.
    bool onlyVelmorSoram = false;
};

// A variable whose owner keeps its print switch as the answer of the switch record.
template <PrintSwitch (HYDROLOGY::*answer)() const, void (HYDROLOGY::*routine)()>
constexpr StatusRow bySwitch() {
    // The member functions are template arguments, so the lambdas need no capture; only
    // captureless lambdas convert to the plain pointers of StatusRow.
    return {[](Modules& m) {
                const PrintSwitch a = (m.hydrology->*answer)();
                // NotRead counts as due, so the print routine is still reached while the answer is
                // unknown; once the answer is known, only Yes lets it through.
                return a == PrintSwitch::NotRead || a == PrintSwitch::Yes;
            },
            [](Modules& m) { (m.hydrology->*routine)(); }};
}

// A variable whose owner does not show its switch state: always reached; its print routine
// writes nothing while its switch is off.
template <void (WATERLAYERFLUXES::*routine)()>
constexpr StatusRow always() {
    return {[](Modules&) { return true; }, [](Modules& m) { (m.waterLayerFluxes->*routine)(); }};
}

// The third argument defaults to false; a row sets it to true to be printed for Velmor and Soram
// only.
template <BALANCE::Variable v, void (BALANCE::*routine)(), bool onlyVelmorSoram = false>
constexpr StatusRow bal() {
    return {[](Modules& m) {
                const auto& state = m.balance->PRINTSWITCH(v);
                // An unread switch gives true whatever switchOn holds. After reading, switchOn
                // alone decides: read and off skips the row, read and on prints it.
                return !state.switchRead || state.switchOn;
            },
            [](Modules& m) { (m.balance->*routine)(); }, onlyVelmorSoram};
}

// Same rule as for the balance variables, but with the switch state kept in the temperature
// module's output record.
template <TEMPERATURE::Output v, void (TEMPERATURE::*routine)()>
constexpr StatusRow tem() {
    return {[](Modules& m) {
                const auto& output = m.temperature->OUTPUT(v);
                return !output.printSwitchRead || output.printOn;
            },
            [](Modules& m) { (m.temperature->*routine)(); }};
}

using V = BALANCE::Variable;
using T = TEMPERATURE::Output;
using H = HYDROLOGY;
using B = BALANCE;
using F = WATERLAYERFLUXES;
using TM = TEMPERATURE;

// The order of the rows is the order in which the print routines are called at each print moment,
// so moving a row changes the sequence of the output. A new variable needs one row here, built
// with the helper that matches the module owning its switch.
constexpr StatusRow StatusRows[] = {
    bySwitch<&H::switchQBou, &H::PRINTQBOU>(),
    bySwitch<&H::switchDepWat, &H::PRINTDEPWAT>(),
    bySwitch<&H::switchVelWatFlw, &H::PRINTVELWATFLW>(),
    bySwitch<&H::switchVvrLiqDra, &H::PRINTVVRLIQDRA>(),
    bySwitch<&H::switchVvrLiqRnf, &H::PRINTVVRLIQRNF>(),
    bySwitch<&H::switchVolErrWatLay, &H::PRINTVOLERRWATLAY>(),
    tem<T::TemWat, &TM::PRINTTEMWAT>(),
    tem<T::FleRadShoUpw, &TM::PRINTFLERADSHOUPW>(),
    tem<T::FleRadShoDowSed, &TM::PRINTFLERADSHODOWSED>(),
    tem<T::FleRadLonDow, &TM::PRINTFLERADLONDOW>(),
    tem<T::FleRadLonUpw, &TM::PRINTFLERADLONUPW>(),
    tem<T::SensHeaFlxAirWat, &TM::PRINTSENSHEAFLXAIRWAT>(),
    tem<T::VapHeaFlxAirWat, &TM::PRINTVAPHEAFLXAIRWAT>(),
    tem<T::SensHeaFlxWatSed, &TM::PRINTSENSHEAFLXWATSED>(),
    tem<T::HeaFlxPrc, &TM::PRINTHEAFLXPRC>(),
    always<&F::PRINTFLMDRA>(),
    always<&F::PRINTFLMRNF>(),
    always<&F::PRINTFLMERS>(),
    bal<V::ConSysWatLay, &B::PRINTCONSYSWATLAY>(),
    bal<V::ConLiqWatLay, &B::PRINTCONLIQWATLAY>(),
    bal<V::ConLiqWatNLAvg, &B::PRINTCONLIQWATNLAVG, true>(),
    bal<V::ConLiqWatLayCur, &B::PRINTCONLIQWATLAYCUR>(),
    bal<V::CntSorMph, &B::PRINTCNTSORMPH>(),
    bal<V::CntSorSusSol, &B::PRINTCNTSORSUSSOL>(),
    bal<V::ConSysSed, &B::PRINTCONSYSSED>(),
    bal<V::ConLiqSed, &B::PRINTCONLIQSED>(),
    bal<V::CntSorSed, &B::PRINTCNTSORSED>(),
    bal<V::CntSedTgt, &B::PRINTCNTSEDTGT>(),
    bal<V::ConLiqSedTgt, &B::PRINTCONLIQSEDTGT>(),
    bal<V::CntSorSedTgt, &B::PRINTCNTSORSEDTGT>(),
    bal<V::AmaWatLay, &B::PRINTAMAWATLAY>(),
    bal<V::AmaLiqWatLay, &B::PRINTAMALIQWATLAY>(),
    bal<V::AmaSorSusSol, &B::PRINTAMASORSUSSOL>(),
    bal<V::AmaSorMph, &B::PRINTAMASORMPH>(),
    bal<V::AmaSed, &B::PRINTAMASED>(),
    bal<V::AmaLiqSed, &B::PRINTAMALIQSED>(),
    bal<V::AmaSorSed, &B::PRINTAMASORSED>(),
    bal<V::AmaTraWatLay, &B::PRINTAMATRAWATLAY>(),
    bal<V::AmaVolWatLay, &B::PRINTAMAVOLWATLAY>(),
    bal<V::AmaForWatLay, &B::PRINTAMAFORWATLAY>(),
    bal<V::AmaSedInWatLay, &B::PRINTAMASEDINWATLAY>(),
    bal<V::AmaSedOutWatLay, &B::PRINTAMASEDOUTWATLAY>(),
    bal<V::AmaDwnWatLay, &B::PRINTAMADWNWATLAY>(),
    bal<V::AmaUpsWatLay, &B::PRINTAMAUPSWATLAY>(),
    bal<V::AmaDrfWatLay, &B::PRINTAMADRFWATLAY>(),
    bal<V::AmaAtmDepWatLay, &B::PRINTAMAATMDEPWATLAY>(),
    bal<V::AmaDraWatLay, &B::PRINTAMADRAWATLAY>(),
    bal<V::AmaRnoWatLay, &B::PRINTAMARNOWATLAY>(),
    bal<V::AmaErrWatLay, &B::PRINTAMAERRWATLAY>(),
    bal<V::AmaTraSed, &B::PRINTAMATRASED>(),
    bal<V::AmaForSed, &B::PRINTAMAFORSED>(),
    bal<V::AmaWatLayInSed, &B::PRINTAMAWATLAYINSED>(),
    bal<V::AmaWatLayOutSed, &B::PRINTAMAWATLAYOUTSED>(),
    bal<V::AmaDwnSed, &B::PRINTAMADWNSED>(),
    bal<V::AmaErsSed, &B::PRINTAMAERSSED>(),
    bal<V::AmaErrSed, &B::PRINTAMAERRSED>(),
};

// Values below this magnitude are written as 0 in the profiles.
constexpr double kTiny = 1e-50;
// For quantities that may be negative, such as coordinates: -1e-60 becomes 0, while -3.0 is kept.
// A NaN fails the comparison and passes through unchanged.
double zeroIfTinyMagnitude(double v) {
    return std::fabs(v) < kTiny ? 0.0 : v;
}
// Unlike the magnitude test, this also turns every negative number into 0: -0.2 becomes 0, as does
// 1e-60. Use it only where a negative value has no meaning in the output. A NaN passes through
// here as well.
double zeroIfBelowTiny(double v) {
    return v < kTiny ? 0.0 : v;
}

}  // namespace

// Walks the table once per call. The calling program is looked up once before the loop, since it
// is the same for all rows.
void LIMNEX::PRINTLIMNEXSTATUS() {
    const bool velmorOrSoram =
        isAnyOf(callingProgram(), CallingProgram::Velmor, CallingProgram::Soram);
    for (const auto& row : StatusRows) {
        // Tested before due, so for other calling programs the switch of such a row is not even
        // consulted.
        if (row.onlyVelmorSoram && !velmorOrSoram) continue;
        if (row.due(modules_)) row.print(modules_);
    }
}

// Row format of a profile: time, date, row name, the given middle items and up to 400
// reals; built at the first profile call and kept.
const std::string& LIMNEX::profileFormat(std::string& format, const char* middle,
                                         const char* realSuffix) {
    // The caller passes in the string that keeps the format, one for each kind of profile. Once it
    // is filled, middle and realSuffix are ignored, so a string must always be used with the same
    // pair.
    auto& shell = *modules_.shell;
    if (format.empty()) {
        // With T and R for the shell's time and real formats, the vertical profile gets
        // (T,1x,a18,1x,a18,1x,i3,1x,400(R)) and the horizontal one (T,1x,a18,1x,a18,1x,400(R,:)).
        // In Fortran formats the colon ends the output when no items are left, so no separators
        // trail behind the last real.
        format = "(" + TrimRight(shell.TIMEFORMAT()) + ",1x,a18,1x,a18,1x," + middle + "400(" +
                 TrimRight(shell.REALFORMAT()) + realSuffix + ")" + ")";
    }
    return format;
}

// Time item and date text of a profile: the middle of the print interval that ends now,
// dated with its hour as the rows of the output variables are.
LIMNEX::ProfileStamp LIMNEX::profileStamp() {
    auto& shell = *modules_.shell;
    // Half a print interval is taken off the current time: at time 10 with an interval of 1, the
    // rows are stamped 9.5. The time column and the date text both come from this t, so they
    // cannot disagree.
    const double t = modules_.timer->GETTIMLMX() - 0.5 * shell.DELTIMPRN();
    return {shell.PRINTTIMECOLUMN(t), SISHELLLMX::DAYTOSTR(t)};
}

// Writes one row per compound and segment, with the compounds in the outer loop: 2 compounds and
// 50 segments give 100 rows, the first 50 for compound 1. The items must keep the order that the
// format expects: time, date, name, then reals only.
void LIMNEX::PRINTHORIZONTALPROFILE() {
    const auto& format = profileFormat(horizontalProfileFormat_, "", ",:");
    const auto stamp = profileStamp();
    auto& compounds = *modules_.compounds;
    auto& waterLayer = *modules_.waterLayer;
    auto& units = modules_.shell->units();
    // From kelvin to degrees Celsius, read once and repeated in every row. Water below freezing is
    // shown as 0: 293.15 gives 20, but 272.15 gives -1 and is written as 0.
    const double temWat = zeroIfBelowTiny(modules_.temperature->TEMWAT() - 273.15);
    for (int c = 1; c <= compounds.GETNUMCMP(); ++c) {
        const std::string name = "XProfile_" + TrimRight(compounds.CMPNAME(c));
        for (int s = 1; s <= waterLayer.GETNUMSEG(); ++s) {
            units.Write(files::UnitOutput, format,
                        {stamp.time, stamp.date, name, zeroIfTinyMagnitude(waterLayer.X(s)),
                         modules_.hydrology->DEPWAT(s), temWat,
                         zeroIfBelowTiny(modules_.systemConcentration->CONLIQWATLAY(s, c))},
                        RealOverflow::Widen);
        }
    }
}

// Writes a full sediment column for each compound and output node: 2 compounds, 3 nodes and 20
// layers give 120 rows. The segment number stands between the name and the reals, which is why
// this format has an i3 in its middle part.
void LIMNEX::PRINTVERTICALPROFILE() {
    const auto& format = profileFormat(verticalProfileFormat_, "i3,1x,", "");
    const auto stamp = profileStamp();
    auto& compounds = *modules_.compounds;
    auto& waterLayer = *modules_.waterLayer;
    auto& sediment = *modules_.sediment;
    auto& units = modules_.shell->units();
    for (int c = 1; c <= compounds.GETNUMCMP(); ++c) {
        const std::string name = "ZProfile_" + TrimRight(compounds.CMPNAME(c));
        for (int k = 1; k <= waterLayer.GETNUMOUTPUTNODES(); ++k) {
            // k only counts the output nodes; the segment to print is looked up here. Use seg, not
            // k, to index the concentrations.
            const int seg = waterLayer.GETOUTPUTSTATUS(k);
            // Starts at 1, so layer 0 does not appear in the profile.
            for (int l = 1; l <= sediment.GETNUMLAY(); ++l) {
                // The depth keeps its sign through the magnitude test, while water content and
                // concentrations are cut off at 0.
                units.Write(files::UnitOutput, format,
                            {stamp.time, stamp.date, name, seg, zeroIfTinyMagnitude(sediment.Z(l)),
                             zeroIfBelowTiny(sediment.THETASAT(l)),
                             zeroIfBelowTiny(modules_.partitioning->CONSYSSED(l, seg, c)),
                             zeroIfBelowTiny(modules_.systemConcentration->CONLIQSED(l, seg, c))},
                            RealOverflow::Widen);
            }
        }
    }
}

// Spreads the single precipitation flux of the weather module over all segments. The value is read
// once before the loop, so the segments cannot differ from each other.
void LIMNEX::SETFLVWATLAYPRCLOC() {
    auto& hydrology = *modules_.hydrology;
    auto& waterLayer = *modules_.waterLayer;
    const double value = modules_.meteo->FLVLIQPRC();
    for (int s = 1; s <= waterLayer.GETNUMSEG(); ++s) {
        // The property record belongs to the hydrology, but the water layer does the storing; both
        // modules must be in the table.
        waterLayer.SETWATERLAYERPROPERTY(hydrology.wl.FLVWATLAYPRC, s, value);
    }
}

// The counterpart for evaporation: one weather value, the same for every segment, stored in the
// hydrology's own record.
void LIMNEX::SETFLVWATLAYEVPLOC() {
    auto& hydrology = *modules_.hydrology;
    auto& waterLayer = *modules_.waterLayer;
    const double value = modules_.meteo->FLVLIQEVP();
    for (int s = 1; s <= waterLayer.GETNUMSEG(); ++s) {
        waterLayer.SETWATERLAYERPROPERTY(hydrology.wl.FLVWATLAYEVP, s, value);
    }
}

}  // namespace limnex
