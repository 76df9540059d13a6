#pragma once
// The time integrals of the target layer with the value each of them integrates.
#include <array>

#include "balance/balance.h"

namespace limnex::testing {

struct TargetIntegral {
    WATERLAYERCOMPOUNDPROPERTY& integral;
    double (BALANCE::*value)(int, int);
};

// Refreshes the target layer from the sediment and lists its content, pore-water
// concentration and sorbed content with their integrals.
inline std::array<TargetIntegral, 3> refreshedTargetIntegrals(BALANCE& b) {
    b.UPDATECNTSEDTGT();
    b.UPDATECONLIQSEDTGT();
    b.UPDATECNTSORSEDTGT();
    return {{{b.CNTSEDTGTCUM, &BALANCE::CNTSEDTGT},
             {b.CONLIQSEDTGTCUM, &BALANCE::CONLIQSEDTGT},
             {b.CNTSORSEDTGTCUM, &BALANCE::CNTSORSEDTGT}}};
}

}  // namespace limnex::testing
