#include "loadings/event.h"

namespace limnex {

void EVENTHANDLER::GETEVT() {
    // The event table is not read yet: no event ever falls on the current time.
    (void)modules_;
}

}  // namespace limnex
