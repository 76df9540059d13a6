// Not connected yet: see integral_loads.h.
#include "integration/integral_loads.h"

namespace limnex::loads {

double drainage(Modules&, int, int) {
    return 0.0;
}
double runoff(Modules&, int, int) {
    return 0.0;
}
double pointSource(Modules&, int) {
    return 0.0;
}
double deposition(Modules&, int, int) {
    return 0.0;
}
double erosion(Modules&, int, int) {
    return 0.0;
}
bool depositionActive(Modules&) {
    return false;
}

}  // namespace limnex::loads
