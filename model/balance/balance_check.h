#pragma once
// The tests of the balance check: the error of a compartment relative to its mass present
// and gains, and the agreement of the exchange as the water layer and the sediment booked it.

#include <cmath>
#include <optional>

#include "shell/sishell.h"

namespace limnex::balcheck {

// Tolerance of a compartment balance (0.1 %) and of the exchange between them.
inline constexpr double CompartmentTolerance = 0.001;
inline constexpr double ExchangeTolerance = 1e-6;

// |error| / (mass present + gains), for a compartment holding more than 1e-15 g; nothing
// for an emptier one. gains already holds the mass present.
inline std::optional<double> relativeError(double mass, double error, double gains) {
    if (!(mass > 1e-15)) return std::nullopt;
    return std::fabs(error / gains);
}

inline bool compartmentWarned(double relative) {
    return SISHELLLMX::GREATERTHAN(relative, CompartmentTolerance);
}

// |exw - exs| / reference, when the guarding term was booked (beyond 1e-9 g) and the
// reference side booked a net exchange; nothing otherwise.
inline std::optional<double> exchangeDifference(double guard, double exw, double exs,
                                                double reference) {
    if (!SISHELLLMX::NOTEQUAL(guard, 0.0) || !(reference > 0.0)) return std::nullopt;
    return std::fabs((exw - exs) / reference);
}

inline bool exchangeWarned(double relative) {
    return SISHELLLMX::GREATERTHAN(relative, ExchangeTolerance);
}

}  // namespace limnex::balcheck
