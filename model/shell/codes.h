#pragma once
// The codes the modules of a run agree on: the status codes every module's status routine
// answers, the calling programs, the kinds of water system and the codes of the run options
// as the option readers return them (the position of the word in the record's option list).

namespace limnex {

// What a module's GET...STATUS is asked to do.
enum class Status : int {
    Initialise = 1,      // read the input, set the initial state
    Advance = 2,         // one shell step
    ReadNext = 3,        // read the next record of the module's data file
    Print = 4,           // result lines at a print time
    Finish = 5,          // end of the phase
    Profiles = 7,        // horizontal and vertical profiles
    BalanceCheck = 8,    // mass balance check after the last water step
    VolumeBalance = 10,  // water volume balance
    Reinitialise = 20,   // start of a later phase: rewind and read the first record again
};

// The program that prepared the run (record CallingProgram).
enum class CallingProgram : int {
    Unset = 0,
    Zentro = 1,
    Velmor = 2,
    Soram = 3,
    Marela = 4,
};

// The water system (record OptWaterSystemType).
enum class SystemKind : int {
    Pond = 1,
    WaterCourse = 2,
    Constant = 3,
};

// Hydrology of the run (record OptHyd; Automatic resolves to OnLine or OffLine).
enum class OptHyd : int {
    OnLine = 1,
    OffLine = 2,
    Stationary = 3,
    Only = 4,
    Automatic = 5,
};

// Water temperature of the run (record OptTem; Automatic resolves to OnLine or OffLine).
enum class OptTem : int {
    OnLine = 1,
    OffLine = 2,
    Only = 4,
    Automatic = 5,
};

// A result of an earlier run that a run may reuse: the hydrology file <run id>.hyd or the
// temperature file <run id>.tem.
enum class StoredResult : int {
    Hydrology,
    Temperature,
};

// Why such a result is not reused: it holds another period, a record of it is damaged, or it
// was written for another water body (its records hold another number of values).
enum class StoredFault : int {
    OtherPeriod,
    Damaged,
    OtherWaterBody,
};

// Step of the hydrological input and of the shell (record OptInp).
enum class OptInp : int {
    Hourly = 1,
    Daily = 2,
};

// Water flow (record OptFloWat).
enum class OptFloWat : int {
    Constant = 1,
    Variable = 2,
};

// Loading files of the run (record OptLoa).
enum class OptLoa : int {
    DriftOnly = 1,
    Korva = 2,
    Macro = 3,
    Przm = 4,
    Soram = 5,
};

// Greenhouse system (record OptSys).
enum class OptSys : int {
    Soilless = 1,
    SoilBound = 2,
};

// Physical dispersion between segments (record OptDis).
enum class OptDis : int {
    Fischer = 1,
    Input = 2,
};

// Weather records of the weather file (record OptMetInp).
enum class OptMetInp : int {
    Hourly = 1,
    Daily = 2,
    Monthly = 3,
};

// Substance and products entering with the upstream inflow (record OptUpsInp).
enum class OptUpsInp : int {
    Yes = 1,
    No = 2,
};

// Water and sediment steps (record OptTimStp): as read from the input or calculated.
enum class OptTimStp : int {
    Input = 1,
    Calc = 2,
};

// Properties of the sediment layers (record OptSedProperties).
enum class OptSedProperties : int {
    Calculate = 1,
    Input = 2,
};

// Segments or sediment layers whose values the per-segment and per-layer result rows show
// (records OptOutputDistances and OutputDepths).
enum class OutputSelection : int {
    None = 1,
    All = 2,
    Table = 3,
};

// The time column of the result rows (record DateFormat).
enum class DateFormat : int {
    DaysFromStart = 1,
    DaysFrom1900 = 2,
    Years = 3,
};

// The answer of a record with the options "Yes No" (OptDelOutput, ExposureReport,
// PercentileReport, PrintCumulatives).
enum class YesNo : int {
    Yes = 1,
    No = 2,
};

// What the option reader answers for a record that is missing and not required.
inline constexpr int OptionMissing = -99;

// The switch of a result variable: the answer of its record "print_<name>" (options
// "No Yes", not required), NotRead before the first print moment.
enum class PrintSwitch : int {
    NotRead = 0,
    No = 1,
    Yes = 2,
    NoRecord = OptionMissing,
};

// What the summary report (BALANCE.PRINTBALANCE) is asked to do.
enum class ReportStep : int {
    ShellStep = 1,  // start of a shell step: calendar bookkeeping
    WaterStep = 2,  // after a water step: volumes and lateral maxima
    MonthRows = 3,  // after the last water step of a shell step: rows of an ended month
    YearRows = 4,   // ... and of an ended year or of the end of the run
    EndTables = 5,  // at the finish, before the exposure output
    Close = 6,      // after the exposure output: exposure blocks, summary, close the file
};

// What an exposure tracker (the maxima and time-weighted averages) is asked to do.
enum class ExposureStep : int {
    WaterStep = 1,  // sample the quantity after a water step
    ShellStep = 2,  // update after a shell step
    Finish = 5,     // write the tables
};

// What SYSTEMCONCENTRATION.UPDATECONLIQWATLAYEXCSED does with the water-layer averages the
// sediment exchange reads.
enum class ExchangeAverage : int {
    Accumulate = 1,  // add the current water step
    Reset = 2,       // after a sediment step: back to 0
    CreateOnly = 3,  // neither: the first call of any kind only creates the averages
};

// How the run talks to its console (IOMODE; IOMode_StdOut in the input asks for plain lines).
enum class IoMode : int {
    Console = 1,  // positioned console display
    StdOut = 2,   // plain standard output
};

// Codes of the error record, besides the I/O status a failed read stores there.
namespace errorcode {
inline constexpr int Fatal = -1;
inline constexpr int Continue = 1;  // report and go on
inline constexpr int Warning = -2;
}  // namespace errorcode

// What SISHELLLMX.PRINTWARNING is asked to do.
enum class Warning : int {
    Block = 2,   // write the error record as a warning block
    RunEnd = 5,  // end of the run: banner, or delete the warning file when none was written
    Once = 7,    // a warning block only the first time in the run
};

// Order of the arguments of an interpolation table.
enum class SortOrder : int {
    Up = 1,
    Down = 2,
};

// What the console primitive (COMPILERSPECIFIC.PRINTATCURSORPOS) does.
enum class CursorMode : int {
    MoveToRow = 1,  // cursor to the start of the row
    WriteLine = 2,  // cursor to the position, then the text as one line
    Clear = 3,      // clear the console
};

// Progress lines on the console (LIMNEX.PRINTDATETOSCREEN).
enum class Progress : int {
    RunStart = 1,      // the run id and substances
    Hydrology = 21,    // a print moment of the hydrology phase
    Temperature = 22,  // ... of the temperature phase
    Substance = 23,    // ... of the substance phase
};

// The kind of a row of the event table (EVENTHANDLER.OPTEVT): a loading of the water body by
// drift or through a loading file, or a moment of the horizontal profiles.
enum class EventOption : int {
    None = 0,  // no row, or a loading source without events
    Drift = 1,
    Drainage = 2,
    Runoff = 3,
    Profile = 4,
    SoilLeaching = 5,
};

// Whether code is one of codes: isAnyOf(cp, CallingProgram::Velmor, CallingProgram::Soram).
template <typename Code, typename... Codes>
constexpr bool isAnyOf(Code code, Codes... codes) {
    return ((code == codes) || ...);
}

// The numeric value of a code, for the places that write or count with it.
template <typename Code>
constexpr int codeValue(Code code) {
    return static_cast<int>(code);
}

}  // namespace limnex
