#pragma once
// The lengths the model's clocks count with: model time in days, the water and sediment
// steps and the flux units in seconds. The shell step follows the step of the hydrological
// input (record OptInp) and is derived here only.

#include "shell/codes.h"

namespace limnex {

inline constexpr double SecondsPerDay = 86400.0;
inline constexpr double SecondsPerHour = 3600.0;
inline constexpr double HourInDays = 1.0 / 24.0;  // d

// The shell step (d) of hourly or daily hydrological input.
constexpr double shellStepOf(OptInp input) {
    return input == OptInp::Daily ? 1.0 : HourInDays;
}

}  // namespace limnex
