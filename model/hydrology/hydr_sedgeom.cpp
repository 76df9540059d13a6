// HYDROLOGY: sediment perimeters, erosion and target layers, and the seepage flux.
#include <cmath>
#include <string>

#include "hydrology/hydr.h"
#include "shell/fortran_format.h"
#include "shell/shell_io.h"

namespace limnex {

using namespace io;

// The factors of the lining's perimeter that follow from the cross-section alone; kept
// while the cross-section stays as it is (the perimeters are updated every hour).
const HYDROLOGY::LiningShape& HYDROLOGY::liningShape() {
    const auto& w = *m_.waterLayer;
    const double W = w.WidWatSys, s = w.SloSidWatSys, D = w.DepWatDefPer;
    LiningShape& k = lining_;
    if (k.known && k.width == W && k.slope == s && k.depth == D) return k;
    k = LiningShape{true,
                    W,
                    s,
                    D,
                    EQUAL(s, 0.0) && EQUAL(D, 0.0),
                    EQUAL(s, 0.0) ? 1.0 : std::tan(0.5 * std::atan(1.0 / s)),
                    std::sqrt(1.0 + s * s)};
    return k;
}

// Perimeter of the sediment lining at depth z (z <= 0) below the interface.
double HYDROLOGY::LiningShape::perimeter(double z) const {
    if (flat) return width;
    const double Wb = width - 2.0 * z * tangent;
    return Wb + 2.0 * (depth - z) * root;
}

void HYDROLOGY::UPDATELENPERSEDBOU() {
    auto& sed = sdm();
    if (!sd.LENPERSEDBOU.created) sed.CREATESEDIMENTPROPERTY(sd.LENPERSEDBOU);
    const LiningShape& shape = liningShape();
    for (int lay = 0; lay <= sed.GETNUMLAY() - 1; ++lay)
        sed.SETSEDIMENTPROPERTY(sd.LENPERSEDBOU, lay, shape.perimeter(sed.ZBOU(lay)));
}

void HYDROLOGY::UPDATELENPERSED() {
    auto& sed = sdm();
    if (!sd.LENPERSED.created) sed.CREATESEDIMENTPROPERTY(sd.LENPERSED);
    const LiningShape& shape = liningShape();
    for (int lay = 1; lay <= sed.GETNUMLAY(); ++lay)
        sed.SETSEDIMENTPROPERTY(sd.LENPERSED, lay, shape.perimeter(sed.Z(lay)));
}

void HYDROLOGY::UPDATECROSECAREASEDERS() {
    double sum = 0.0;
    const int n = GETNUMLAYERS();
    for (int lay = 1; lay <= n; ++lay) sum += LENPERSED(lay) * sdm().THILAY(lay);
    setSys(ws.CROSECAREASEDERS, sum);
}

// The thickness of the erosion layer is compared with the boundary depths in the tolerant
// way of the other thickness checks: an exact comparison fails on rounding alone.
int HYDROLOGY::GETNUMLAYERS() {
    if (firstNumLayErs_) {
        firstNumLayErs_ = false;
        wlm().RDWATERSYSTEMPROPERTY(ws.THILAYERS, "ThiLayErs", std::string("(m)"), 1e-5, 1);
        auto& sed = sdm();
        numLayErs_ = 0;
        for (int lay = 1; lay <= sed.GETNUMLAY() && numLayErs_ == 0; ++lay)
            if (EQUAL(sed.ZBOU(lay), -ws.THILAYERS.value)) numLayErs_ = lay;
        if (numLayErs_ == 0)
            layerOffBoundary("ThiLayErs", ws.THILAYERS.value,
                             "Thickness of sediment layers to which erosion mass is added");
    }
    return numLayErs_;
}

int HYDROLOGY::GETNUMLAYTGT() {
    if (firstNumLayTgt_) {
        firstNumLayTgt_ = false;
        wlm().RDWATERSYSTEMPROPERTY(ws.THILAYTGT, "ThiLayTgt", std::string("(m)"), 1e-5, 1);
        auto& sed = sdm();
        numLayTgt_ = 0;
        for (int lay = 1; lay <= sed.GETNUMLAY() && numLayTgt_ == 0; ++lay)
            if (EQUAL(sed.ZBOU(lay), -ws.THILAYTGT.value)) numLayTgt_ = lay;
        if (numLayTgt_ == 0)
            layerOffBoundary("ThiLayTgt", ws.THILAYTGT.value,
                             "Thickness of target layer in sediment");
    }
    return numLayTgt_;
}

// The target layer and the erosion layer are made of whole numerical layers: a thickness that
// falls inside a layer, or below the sediment, names the boundaries around it.
void HYDROLOGY::layerOffBoundary(const char* keyword, double thickness, const char* what) {
    const auto& sed = sdm();
    const int n = sed.GETNUMLAY();
    // Six digits: a boundary summed from thin layers carries rounding in its last ones.
    const auto metres = [](double d) { return SixDigits(d) + " m"; };
    const auto depth = [&](double z) { return metres(0.0 - z); };
    const std::string name(keyword);
    const std::string first = std::string(what) + " " + name + " " + metres(thickness);
    if (thickness > 0.0 - sed.ZBOU(n))
        fatal(m_, keyword, first + " is greater than",
              "the total thickness of the sediment, " + depth(sed.ZBOU(n)),
              "Set " + name + " to the depth of a layer boundary in table SedimentProfile");
    int below = 1;
    while (below < n && 0.0 - sed.ZBOU(below) < thickness) ++below;
    fatal(m_, keyword, first + " must end on a layer boundary",
          "It lies inside sediment layer " + std::to_string(below) +
              ", between the boundaries at " + depth(sed.ZBOU(below - 1)) + " and " +
              depth(sed.ZBOU(below)),
          "Set " + name +
              " to the depth of a layer boundary, or divide table SedimentProfile so that one "
              "lies there");
}

void HYDROLOGY::UPDATEFLVSED() {
    auto& sed = sdm();
    const int n = sed.GETNUMLAY();
    const CallingProgram cp = callingProgram(m_);
    if (firstFlvSed_) {
        firstFlvSed_ = false;
        sed.CREATESEDIMENTPROPERTY(sd.FLVSED);
        if (cp != CallingProgram::Marela) {
            const double flw = rdFloat(m_, "FlwWatSpg", std::string("(m3.m-2.d-1)"), 0.0, 0.01);
            for (int lay = 1; lay <= n; ++lay)
                sed.SETSEDIMENTPROPERTY(sd.FLVSED, lay, flw / 86400.0);
        }
    }
    if (cp == CallingProgram::Marela) {
        const double len = wlm().Len;
        for (int lay = 0; lay <= n; ++lay)
            sed.SETSEDIMENTPROPERTY(
                sd.FLVSED, lay,
                len * LENPERSEDBOU(lay) / std::max(0.001, AREASURPND()) * FLWWATSPG());
    }
}

}  // namespace limnex
