// The ranges of the numbers of <run id>.lmx. Where the model's description gives a range, it
// is the one here; the others are physical bounds, wide enough for every shipped scenario and
// narrow enough that every result stays finite and fits its printed field.
#include "shell/lmx_ranges.h"

#include <stdexcept>

namespace limnex {

namespace {

// Notes are text for the reader of the input reference: nothing in this file enforces one, so the
// wording has to change together with the code it describes. This one belongs to FlwWatSpg, whose
// range of 0 to 0.01 is the same for each kind of water body. The adjacent literals join without a
// separator, so each piece but the last ends in a space.
constexpr std::string_view kNoSeepageEffect =
    "Has no effect outside the Marela pond: the sediment's seepage step runs only when the "
    "seepage crosses the water-sediment interface, which it does only there.";

// The note of VelWatFlwBas, whose range of -100000 to 100000 admits both directions. A minimum and
// a maximum cannot express a condition on another input: -500 lies within the range with NumSeg 1
// as well as with NumSeg 2, so the refusal described here has to come from a check outside this
// table.
constexpr std::string_view kReversedFlow =
    "Below 0 the water flows towards the upstream end and takes the substance out there "
    "(AmaUpsWatLay books it as a negative entry); this needs NumSeg 2 or more: with NumSeg 1 "
    "it is refused.";

// The note of TimStpHyd, whose range of 0.001 to 3600 s cannot show the dependence on OptInp. Like
// the two notes above it is declared before kRanges, because the constexpr table copies the view
// while it is initialised; the view stays valid as it points at a string literal. Entries fill
// LmxRange by position (table, range, meaning, note, perCompound), so a per-compound entry without
// a note still needs {} before its true.
constexpr std::string_view kDailyHydrologyStep =
    "Used with OptInp Hourly only: daily input steps the water flow a day at a time. A weir "
    "course (VELMOR or SORAM, OptWaterSystemType WaterCourse, OptFloWat Variable) cannot take "
    "such a step, so it is refused with OptInp Daily when its hydrology runs.";

// clang-format off
constexpr LmxRange kRanges[] = {
    // ---- Run and output ----
    {{}, {"DelTimPrn", "d", 1, 36525}, "Print interval when OptDelTimPrn is Other (a whole number of days)"},
    {{}, {"TargetPercentile", "%", 0, 100}, "Percentile of the concentrations in the percentile report"},
    {{}, {"StaDstTgtCon", "m", 0, 5000}, "Start of the target stretch, from the upstream end"},
    {{}, {"EndDstTgtCon", "m", 0, 5000}, "End of the target stretch, from the upstream end"},
    // ---- Water body and flow ----
    {{}, {"TimStpHyd", "s", 0.001, 3600}, "Time step of the water flow", kDailyHydrologyStep},
    {{}, {"TimStpWat", "s", 0.001, 3600}, "Time step of the water layer (OptTimStp Input)"},
    {{}, {"MaxTimStpWat", "s", 0.001, 3600}, "Largest time step of the water layer"},
    {{}, {"TimStpSed", "s", 0.001, 3600}, "Time step of the sediment (OptTimStp Input)"},
    {{}, {"MaxTimStpSed", "s", 0.001, 3600}, "Largest time step of the sediment"},
    {{}, {"VelWatFlwBas", "m.d-1", -100000, 100000}, "Flow velocity of a constant flow (OptFloWat Constant)", kReversedFlow},
    {{}, {"DepWat", "m", 0.001, 10}, "Water depth of a constant flow (OptFloWat Constant)"},
    {{}, {"FlwWatSpg", "m3.m-2.d-1", 0, 0.01}, "Seepage through the sediment", kNoSeepageEffect},
    {{}, {"ConWatSpg", "g.m-3", 0, 1000}, "Concentration of the water that seeps in from below"},
    {{}, {"QBasWatCrsInp", "m3.d-1", 0, 10000}, "Base flow of the water course"},
    {{}, {"AreaUpsWatCrsInp", "ha", 0, 10000}, "Area upstream of the water course"},
    {{}, {"RatAreaUpsApp", "-", 0, 1}, "Fraction of the upstream area that is treated"},
    {{}, {"XCrpWatSysTop", "m", 0, 1000}, "Distance from the crop edge to the top of the bank"},
    {{}, {"DstWeiWatCrs", "m", 0, 10000}, "Distance from the water body's end to the weir"},
    {{}, {"WidCreWatCrs", "m", 0.01, 10}, "Width of the weir crest of the water course"},
    {{}, {"HgtCreWatCrs", "m", 0.01, 5}, "Height of the weir crest of the water course"},
    {{}, {"SloBotWatCrs", "-", 0, 0.01}, "Slope of the bottom of the water course"},
    {{}, {"QBasRepCha", "m3.d-1", 0, 10000}, "Base flow of the representative channel"},
    {{}, {"AreaUpStrRepCha", "ha", 0, 10000}, "Area upstream of the representative channel"},
    {{}, {"WidCreRepCha", "m", 0.01, 10}, "Width of the weir crest of the representative channel"},
    {{}, {"HgtCreRepCha", "m", 0.01, 5}, "Height of the weir crest of the representative channel"},
    {{}, {"WidBotRepCha", "m", 0.1, 10}, "Bottom width of the representative channel"},
    {{}, {"SloSidRepCha", "-", 0, 0.01}, "Side slope of the representative channel"},
    {{}, {"SloBotRepCha", "-", 0, 0.01}, "Bottom slope of the representative channel"},
    {{}, {"CofRghRef", "-", 1, 100}, "Roughness coefficient of the representative channel"},
    {{}, {"CofVelHea", "-", 1.1, 1.5}, "Velocity head coefficient of the weir"},
    {{}, {"LenRepCha", "m", 10, 2000}, "Length of the representative channel (not shorter than the water body)"},
    {{}, {"RatInfDir", "-", 0, 1}, "Fraction of the drainage that enters the water body directly"},
    {{}, {"AreaSurPndInp", "ha", 0, 100}, "Surface area of the pond"},
    {{}, {"QBasPndInp", "m3.d-1", 0, 50}, "Base flow into the pond"},
    {{}, {"HgtCrePnd", "m", 0.1, 5}, "Height of the pond's outlet crest"},
    {{}, {"WidCrePnd", "m", 0.01, 10}, "Width of the pond's outlet crest"},
    {{}, {"AreaErsSurPndInp", "ha", 0, 100}, "Pond surface contributing eroded soil"},
    {{}, {"DepWatIni", "m", 0.001, 10}, "Initial water depth of the pond"},
    {{}, {"DepPnd", "m", 0.001, 10}, "Depth of the pond", "Read but not used by the flow"},
    {{}, {"CofRatSpgInp", "d-1", 0, 10}, "Rate coefficient of the pond's seepage"},
    {{}, {"DepWatSpgMin", "m", 0, 5}, "Water depth below which the pond does not seep"},
    {{}, {"WidFldDra", "m", 0, 1000}, "Width of the drained field"},
    {{}, {"WidFldRnf", "m", 0, 1000}, "Width of the field that runs off"},
    {{}, {"WidFldErs", "m", 0, 1000}, "Width of the field that erodes (not above WidFldRnf)"},
    {{}, {"AreaPntInp", "ha", 0, 50}, "Area of the greenhouses that discharge"},
    {{}, {"ThiLayErs", "m", 1e-5, 1}, "Thickness of the sediment layer that erodes"},
    {{}, {"ThiLayTgt", "m", 1e-5, 1}, "Thickness of the sediment layer of the target concentration"},
    // ---- Water layer ----
    {{}, {"ConSus", "g.m-3", 0, 100000}, "Concentration of suspended solids"},
    {{}, {"CntOmSusSol", "kg.kg-1", 0, 1}, "Organic matter content of the suspended solids"},
    {{}, {"AmaMphWatLay", "g.m-2", 0, 1000}, "Dry mass of macrophytes per m2 of bottom"},
    {{}, {"CofDisPhsInp", "m2.d-1", 0, 1e6}, "Dispersion coefficient (OptDis Input)"},
    {{}, {"ConAir", "kg.m-3", 0, 1}, "Concentration of the substance in the air (at most the density of air)"},
    {{}, {"FraAtmDepCum24h", "-", 0, 1}, "Fraction of the volatilised mass deposited within 24 hours", "Read only when the vapour pressure of the first compound is at least 0.01 Pa"},
    {{}, {"ConSysWatIni", "g.m-3", 0, 1000}, "Initial concentration in the water layer"},
    // ---- Weather and temperature ----
    {{}, {"TimZone", "-", -12, 14}, "Hours by which the weather data's clock is ahead of UTC"},
    {{}, {"LocLat", "Degrees", -90, 90}, "Latitude of the location"},
    {{}, {"LocLong", "Degrees", -180, 180}, "Longitude of the location"},
    {{}, {"MetLvlRef", "m", 0.1, 1000}, "Reference height of the wind speed"},
    {{}, {"MetLvlObs", "m", 0.1, 1000}, "Height at which the wind speed is observed"},
    {{}, {"FacWatTur1", "W.m-2", 0, 2000}, "First factor of the radiation computed for a missing record"},
    {{}, {"FacWatTur2", "W.m-2", -2000, 2000}, "Second factor of the radiation computed for a missing record"},
    {{}, {"FacCldB1", "-", -1, 1}, "Cloud factor of the radiation computed for a missing record"},
    {{}, {"FacCldB2", "-", 0, 10}, "Cloud exponent of the radiation computed for a missing record"},
    {{}, {"TemWatIni", "C", 0, 50}, "Initial water temperature (heat balance)"},
    {{}, {"FacCldC2", "W.m-2", 0, 1000}, "Cloud factor of the long-wave radiation (heat balance)"},
    // ---- Substances: <keyword>_<compound> ----
    {{}, {"MolMas", "g.mol-1", 1, 10000}, "Molar mass", {}, true},
    {{}, {"PreVapRef", "Pa", 0, 200000}, "Saturated vapour pressure at TemRefVap", {}, true},
    {{}, {"TemRefVap", "C", 0, 40}, "Temperature of PreVapRef", {}, true},
    {{}, {"MolEntVap", "kJ.mol-1", -1000, 1000}, "Molar enthalpy of vaporisation", {}, true},
    {{}, {"SlbWatRef", "mg.L-1", 0.001, 2e9}, "Solubility in water at TemRefSlb", {}, true},
    {{}, {"TemRefSlb", "C", 0, 40}, "Temperature of SlbWatRef", {}, true},
    {{}, {"MolEntSlb", "kJ.mol-1", -1000, 1000}, "Molar enthalpy of dissolution", {}, true},
    {{}, {"CofDifWatRef", "m2.d-1", 0, 0.002}, "Diffusion coefficient in water", {}, true},
    {{}, {"DT50WatRef", "d", 0.01, 1e6}, "Half-life in water at TemRefTraWat", {}, true},
    {{}, {"TemRefTraWat", "C", 5, 30}, "Temperature of DT50WatRef", {}, true},
    {{}, {"MolEntTraWat", "kJ.mol-1", 0, 200}, "Molar activation enthalpy of the transformation in water", {}, true},
    {{}, {"DT50SedRef", "d", 0.01, 1e6}, "Half-life in the sediment at TemRefTraSed", {}, true},
    {{}, {"TemRefTraSed", "C", 5, 30}, "Temperature of DT50SedRef", {}, true},
    {{}, {"MolEntTraSed", "kJ.mol-1", 0, 200}, "Molar activation enthalpy of the transformation in the sediment", {}, true},
    {{}, {"KomSusSol", "L.kg-1", 0, 1e7}, "Sorption coefficient on organic matter of suspended solids", {}, true},
    {{}, {"ConLiqRefSusSol", "mg.L-1", 1e-6, 100}, "Reference concentration of the Freundlich sorption on suspended solids", {}, true},
    {{}, {"ExpFreSusSol", "-", 0.1, 1.5}, "Freundlich exponent of suspended solids", {}, true},
    {{}, {"CofSorMph", "L.kg-1", 0, 1e7}, "Sorption coefficient on macrophytes", {}, true},
    {{}, {"KomSed", "L.kg-1", 0, 1e7}, "Sorption coefficient on organic matter of the sediment", {}, true},
    {{}, {"ConLiqRefSed", "mg.L-1", 1e-6, 100}, "Reference concentration of the Freundlich sorption in the sediment", {}, true},
    {{}, {"ExpFreSed", "-", 0.1, 1.5}, "Freundlich exponent of the sediment", {}, true},
    {{}, {"FraMetForUps", "-", 0, 1}, "Fraction of a metabolite formed upstream", {}, true},
    // ---- Tables ----
    {"WaterBody", {"Len", "m", 0, 5000, true}, "Length of the water body"},
    {"WaterBody", {"NumSeg", "-", 1, 1000}, "Number of segments (a whole number; 1 for a pond under OptFloWat Variable)"},
    {"WaterBody", {"WidWatSys", "m", 0, 100, true}, "Bottom width of the water body"},
    {"WaterBody", {"SloSidWatSys", "-", 0, 10}, "Side slope (horizontal over vertical)"},
    {"WaterBody", {"DepWatDefPer", "m", 0, 10}, "Height above the channel bottom up to which the sediment lines the banks"},
    {"WaterBody", {"DepWatSysBot", "m", 0, 10}, "Depth of the system bottom below the bank top (Velmor and Soram only)"},
    {"SedimentProfile", {"ThiHor", "m", 0, 100, true}, "Thickness of a horizon (all horizons add up to at most 100 m)"},
    {"SedimentProfile", {"NumLay", "-", 1, 500}, "Number of layers of a horizon (at most 500 in all, and at least 2 in all in a run that simulates substances: the sediment scheme exchanges each layer with the one below it)"},
    {"SedimentProperties", {"Rho", "kg.m-3", 50, 2000}, "Dry bulk density of the sediment"},
    {"SedimentProperties", {"CntOm", "kg.kg-1", 0, 1}, "Organic matter content of the sediment"},
    {"DispersionLength", {"LenDisSedLiq", "m", 0.01, 1}, "Dispersion length in the sediment"},
    {"CntSysSedIni", {"CntSysSedIni", "mg.kg-1", 0, 10000}, "Initial content in the sediment"},
    {"FraPrtDauWat", {"Fraction", "mol.mol-1", 0, 1}, "Molar fraction of a parent transformed into a daughter in water"},
    {"FraPrtDauSed", {"Fraction", "mol.mol-1", 0, 1}, "Molar fraction of a parent transformed into a daughter in the sediment"},
    {"Loadings", {"Deposition", "mg.m-2", 0, 50000}, "Deposition of a loading on the water surface"},
    {"Loadings", {"Start", "m", 0, 5000}, "Start of the stretch that receives the loading; it falls on whole segments, from the segment that holds Start (see limnex.md)", "Not beyond End"},
    {"Loadings", {"End", "m", 0, 5000}, "End of the stretch that receives the loading; it falls on whole segments, up to the segment that holds End", "Not beyond the length of the water body"},
    {"Targets", {"TWA period", "d", 0, 999, true}, "Averaging period of a target", "Not shorter than one shell step"},
};
// clang-format on

}  // namespace

// The span views the constant array itself, so the entries reached through it stay valid for the
// whole run and a caller may keep pointers to them. Nothing sorts the entries: a new one has to be
// placed in its group by hand, a keyword before the first table and a column next to the others of
// its table.
std::span<const LmxRange> lmxRanges() {
    return kRanges;
}

// Returns a pointer into the constant table, so the caller owns nothing. A plain entry is compared
// with the whole keyword, a per-compound entry only with the part before the first underscore.
// ConSus finds its entry but ConSus_Sub finds none; DT50WatRef_Sub finds DT50WatRef but DT50WatRef
// alone finds none. Letter case counts, and whether the compound exists is not checked here.
const LmxRange* findLmxKeyword(std::string_view keyword) {
    // Without an underscore find gives npos and substr takes the whole keyword, so base is as long
    // as keyword. Otherwise the cut is at the first underscore: DT50WatRef_A_B gives DT50WatRef. A
    // compound name may therefore hold underscores, but the name of a per-compound entry may not,
    // or it would never match.
    const std::string_view base = keyword.substr(0, keyword.find('_'));
    for (const LmxRange& entry : kRanges) {
        // Columns share the array with the keywords and must not answer for them: without this
        // test a stray keyword Start or Len would be given the range of a column of Loadings or
        // WaterBody.
        if (!entry.table.empty()) continue;
        // The length test tells whether an underscore was cut off. For MolMas_Sub base has 6
        // characters and keyword 10, so the entry MolMas matches; for MolMas both have 6 and the
        // entry is passed over. MolMas_ with nothing behind the underscore still matches, since 6
        // is less than 7.
        if (entry.perCompound ? (base.size() < keyword.size() && entry.range.name == base)
                              : entry.range.name == keyword)
            return &entry;
    }
    // Also reached by a per-compound keyword without its suffix and by a plain keyword with one,
    // so nullptr covers a misspelt number as well as a keyword that holds text. The caller has to
    // test for it before using the entry.
    return nullptr;
}

// Both names have to match exactly, because a column name alone can be ambiguous: Fraction stands
// in FraPrtDauWat and in FraPrtDauSed. The reference points into the constant table and stays
// valid. An empty table name is not refused; it selects the keyword entry of that name.
const LmxRange& lmxColumn(std::string_view table, std::string_view column) {
    for (const LmxRange& entry : kRanges)
        if (entry.table == table && entry.range.name == column) return entry;
    // A column without an entry is a mistake in the program and not in the user's input, hence
    // logic_error instead of a null result that each caller would have to test. A newly checked
    // column needs its entry in kRanges first. The views are turned into strings because operator+
    // is relied on here for strings only.
    throw std::logic_error("no range for column " + std::string(column) + " of table " +
                           std::string(table));
}

// Builds the name from the entry alone, so for a keyword found as MolMas_Sub the result is MolMas;
// a caller that wants to name the compound has to add it. For the sediment's bulk density the
// result is "Rho in table SedimentProperties".
std::string lmxSubject(const LmxRange& entry) {
    if (entry.table.empty()) return std::string(entry.range.name);
    return std::string(entry.range.name) + " in table " + std::string(entry.table);
}

}  // namespace limnex
