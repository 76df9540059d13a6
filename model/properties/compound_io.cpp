// The events as the properties modules use them.

#include "properties/compound_io.h"

#include "loadings/event.h"

namespace limnex::propio {

// ---- Events ----

int32_t numEvt(Modules& m) {
    return m.eventHandler->NUMEVT();
}
bool evtLoa(Modules& m) {
    return m.eventHandler->EVTLOA();
}
double strWatSysLoaSta(Modules& m) {
    return m.eventHandler->STRWATSYSLOASTA();
}
double strWatSysLoaEnd(Modules& m) {
    return m.eventHandler->STRWATSYSLOAEND();
}
double amaLoaDrfWatLayCum(Modules& m) {
    return m.eventHandler->AMALOADRFWATLAYCUM();
}

}  // namespace limnex::propio
