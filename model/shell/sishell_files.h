#pragma once
// The one spelling of every file name and unit number of a model run. Every module builds
// its file names from here, so a file that the run writes under one name is never looked
// for under another (the file system is case-sensitive).

#include <string>
#include <string_view>

namespace limnex::files {

// Extensions of the run's own files; each file is the trimmed run id followed by one of them.
inline constexpr std::string_view ExtInput = ".lmx";
inline constexpr std::string_view ExtSummary = ".sum";
inline constexpr std::string_view ExtOutput = ".out";
inline constexpr std::string_view ExtHydrology = ".hyd";
inline constexpr std::string_view ExtTemperature = ".tem";
inline constexpr std::string_view ExtLog = ".log";
inline constexpr std::string_view ExtWarnings = ".WRN";
inline constexpr std::string_view ExtErrors = ".ERR";

// Fixed units of the run's main files; every other file goes on a free unit.
inline constexpr int UnitInput = 20;
inline constexpr int UnitOutput = 21;
inline constexpr int UnitLog = 22;
inline constexpr int UnitSummary = 23;
inline constexpr int UnitWarnings = 24;
inline constexpr int UnitErrors = 25;
inline constexpr int UnitHydrology = 26;
inline constexpr int UnitTemperature = 27;
inline constexpr int UnitMarker = 25;  // reused for the marker after all units are closed
inline constexpr int FirstFreeUnit = 31;
inline constexpr int LastFreeUnit = 100;

// Success marker and scratch files, written in the working folder.
inline constexpr std::string_view MarkerFile = "limnex.ok";
inline constexpr std::string_view MarkerText = "Run succesfully terminated!";
inline constexpr std::string_view ShellTmpFile = "limnex.tmp";
inline constexpr std::string_view EventTmpFile = "evtfil.tmp";
inline constexpr std::string_view MeteoTmpFile = "MeteoDat.tmp";
inline constexpr std::string_view TargetTmpFile = "Tgtfil.tmp";
inline constexpr std::string_view PecSwTmpFile = "PECsw.tmp";
inline constexpr std::string_view PecSedTmpFile = "PECsed.tmp";
inline constexpr std::string_view AirTemTmpFile = "TemAir.tmp";
inline constexpr std::string_view WaterTemTmpFile = "WatTem.tmp";
inline constexpr std::string_view TwaTmpFile = "twa.tmp";
// Locked by the run that owns the working folder (made when missing); the run removes it
// again when it ends.
inline constexpr std::string_view LockFile = "limnex.lock";

// Name of one of the run's own files: the trimmed run id and the extension, no folder.
inline std::string runFile(std::string_view runId, std::string_view extension) {
    std::string name(runId);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    name += extension;
    return name;
}

}  // namespace limnex::files
