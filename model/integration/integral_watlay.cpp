// The transport integration of the water layer and the sediment. Not built yet: see
// integral.h for what these do until then.
#include "integration/integral.h"
#include "loadings/event.h"
#include "properties/compound.h"

namespace limnex {

void INTEGRAL::INTEGRATECONLIQWATLAY(WATERLAYERCOMPOUNDPROPERTY& conc) {
    if (firstWatLayCall_) {
        firstWatLayCall_ = false;
        modules_.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(conc);
    }
    auto& events = *modules_.eventHandler;
    if (events.FLGEVTDRF) {
        events.FLGEVTDRF = false;
    } else {
        events.CLEAREVTLOA();
    }
}

void INTEGRAL::INTEGRATECONLIQSED(SEDIMENTWATLAYCOMPOUNDPROPERTY& conc) {
    if (firstSedCall_) {
        firstSedCall_ = false;
        modules_.compounds->CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(conc);
    }
}

}  // namespace limnex
