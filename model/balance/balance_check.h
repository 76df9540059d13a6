#pragma once
// The tests of the balance check: the error of a compartment relative to its mass present
// and gains, and the agreement of the exchange as the water layer and the sediment booked it.

#include <array>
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

// The exchange as one compartment booked it: its loss to the other (g, not above 0) and its
// gain from it (not below 0).
struct ExchangeBooking {
    double loss;
    double gain;
};

// |exw - exs| / reference, when the guarding term was booked (beyond 1e-9 g) and the
// reference side booked an exchange; nothing otherwise.
inline std::optional<double> exchangeDifference(double guard, double exw, double exs,
                                                double reference) {
    if (!SISHELLLMX::NOTEQUAL(guard, 0.0) || !(reference > 0.0)) return std::nullopt;
    return std::fabs((exw - exs) / reference);
}

// The net exchanges as the water layer and the sediment booked them, compared relative to
// the water side when the water lost mass to the sediment, and relative to the sediment side
// when it gained from it. Each side keeps its gain and its loss apart, so its net is their
// difference and carries their round-off: where the exchange turns, the net may be a tiny
// rest of two large terms. Each side's reference is therefore the mass that crossed both
// ways, which is the net where the exchange ran one way only.
inline std::array<std::optional<double>, 2> exchangeDifferences(ExchangeBooking water,
                                                                ExchangeBooking sediment) {
    const double exw = std::fabs(water.loss + water.gain);
    const double exs = std::fabs(sediment.loss + sediment.gain);
    const double grossWater = std::fabs(water.loss) + std::fabs(water.gain);
    const double grossSediment = std::fabs(sediment.loss) + std::fabs(sediment.gain);
    return {exchangeDifference(water.loss, exw, exs, grossWater),
            exchangeDifference(water.gain, exw, exs, grossSediment)};
}

inline bool exchangeWarned(double relative) {
    return SISHELLLMX::GREATERTHAN(relative, ExchangeTolerance);
}

}  // namespace limnex::balcheck
