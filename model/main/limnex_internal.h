#pragma once
// Small helpers shared by the main program's source files.

#include <string>

#include "shell/text_trim.h"

namespace limnex::mainprog {

using limnex::TrimBoth;
using limnex::TrimRight;

// Codes of the run options as the option readers return them.
inline constexpr int kOnLine = 1;
inline constexpr int kOnly = 4;
inline constexpr int kHourly = 1;
inline constexpr int kDaily = 2;
inline constexpr int kVariableFlow = 2;
inline constexpr int kLoaKorva = 2;
inline constexpr int kLoaMacro = 3;
inline constexpr int kLoaPrzm = 4;
inline constexpr int kLoaSoram = 5;
inline constexpr int kSoilless = 1;
inline constexpr double kHour = 1.0 / 24.0;

}  // namespace limnex::mainprog
