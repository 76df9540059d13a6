/*
 * Steps the pond's head explicitly: subSteps sets how finely dt is cut from the weir's steepest
 * response, and advance then takes each sub-step with the outflow left by the one before it.
 */
#include "hydrology/crest_pond_step.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace limnex {

double weirLaw(double head, double width) {
    return 1.7 * width * std::sqrt(head) * head;
}

double crestOutflow(double head, double width) {
    return head > 0 ? weirLaw(head, width) : 0.0;
}

double CrestPondStep::steadyHead() const {
    // Inverts the weir law: an inflow of 1.7 over a crest 1 m wide gives a head of 1 m.
    return inflow > 0 ? std::pow(inflow / (1.7 * crestWidth), 2.0 / 3.0) : 0.0;
}

int CrestPondStep::subSteps(double head) const {
    const double highest = std::max(head, steadyHead());
    if (!(highest > 0) || !(storage > 0)) return 1;
    const double damping = dt * 1.5 * 1.7 * crestWidth * std::sqrt(highest) / storage;
    // Written negated so that a NaN also gives one step; 1.9 gives one, 2.5 gives three.
    if (!(damping >= 2.0)) return 1;
    const double n = std::ceil(damping);
    return n < std::numeric_limits<int>::max() ? static_cast<int>(n)
                                               : std::numeric_limits<int>::max();
}

void CrestPondStep::advance(double& head, double& outflow) const {
    const int n = subSteps(head);
    const double step = n == 1 ? dt : dt / n;
    for (int k = 0; k < n; ++k) {
        head = head + step * (inflow - outflow) / storage;
        outflow = crestOutflow(head, crestWidth);
    }
}

}  // namespace limnex
