#pragma once
// SEDIMENTLIQUIDFLUXES: diffusion and dispersion of solutes in the pore water of the
// sediment and the mass fluxes across the layer boundaries.

#include <cstdint>
#include <optional>
#include <vector>

#include "compounds/compound.h"
#include "shell/modules.h"
#include "waterbody/sediment.h"

namespace limnex {

// Diffusion across the water-sediment interface, g.m-2.s-1, positive from the sediment into
// the water: the gradient between the pore water of the top layer and the water runs from the
// node of the top layer to the interface, half its thickness. The water layer books this
// exchange, the sediment books it and its scheme moves it, all over the same distance, so that
// the masses the two sides store agree with the terms they book, whatever the profile.
inline double interfaceDiffusion(double thetaSatTop, double cofDifTop, double cTop, double cWater,
                                 double thiLayTop) {
    return 2.0 * thetaSatTop * cofDifTop * (cTop - cWater) / thiLayTop;
}

class SEDIMENTLIQUIDFLUXES {
  public:
    explicit SEDIMENTLIQUIDFLUXES(Modules& modules);

    void UPDATECOFDIFLIQSED();
    void UPDATECOFDISLIQSED();
    void UPDATECOFDISSEDNUM();
    void UPDATEFLMLIQSED();

    double COFDIFLIQSED(int32_t lay, int32_t cmp);  // m2.s-1
    // COFDIFLIQSED of layers 1..n of compound cmp at once: element l is layer l.
    const double* COFDIFLIQSEDLAYERS(int32_t n, int32_t cmp);
    double COFDISLIQSED(int32_t lay);                            // m2.s-1
    double COFDISSEDNUM(int32_t lay, int32_t seg, int32_t cmp);  // m2.s-1
    // g.m-2.s-1; inline: the balance reads it per column and step.
    double FLMLIQSED(int32_t lay, int32_t seg, int32_t cmp) {
        return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(FlmLiqSed, lay, seg, cmp);
    }
    // The flux store as it stands, for the balance's loops over whole columns.
    const SEDIMENTWATLAYCOMPOUNDPROPERTY& FLMLIQSEDSTORE() const { return FlmLiqSed; }
    double LENDISSEDLIQ(int32_t lay);  // m
    double COFDIFWATREF(int32_t cmp);  // m2.d-1
    double CONWATSPG();                // g.m-3

    // Two per-boundary quantities of the sediment assembly, held here for it: the assembly
    // creates and writes them through SEDIMENT's store; 0 until it has.
    double COFDISSEDPHSBOU(int32_t lay) const;
    double FACSEDADVDISBOU(int32_t lay) const;
    SEDIMENTPROPERTY CofDisSedPhsBou, FacSedAdvDisBou;

  private:
    static double& element(std::vector<double>& v, int32_t lay);
    // The sediment column as the fluxes use it: porosity, dispersion length, thickness and
    // node distance per layer (index lay). Fixed once read, so they are kept from the first
    // update on, read in the order in which the updates first needed them.
    void readColumn(int32_t numLay);
    // Per boundary b = 0..numLay of this step (index b): drained width over perimeter, the
    // seepage flux and their product, the seepage per m2 of boundary.
    void boundaryTerms(int32_t numLay);
    // Both of the above for a column of two or more layers; returns NumLay.
    int32_t prepareStep();
    void cofDisLiqSed(int32_t numLay);
    void cofDisSedNum(int32_t numLay);
    // Whether the numerical dispersion of every column of this step is that of a Freundlich
    // coefficient of 0: there is no seepage.
    bool stillPoreWater(int32_t nb) const;

    Modules& m_;
    SEDIMENTCOMPOUNDPROPERTY CofDifLiqSed;
    SEDIMENTWATLAYCOMPOUNDPROPERTY CofDisSedNum, FlmLiqSed;
    std::vector<double> cofDisLiqSed_;  // layers 0..NumLay
    std::vector<double> lenDisSedLiq_;
    bool lenDisSedLiqRead_ = false;
    COMPOUNDPROPERTY cofDifWatRef_;
    bool cofDifWatRefRead_ = false;
    std::optional<double> conWatSpg_;
    bool cofDifFirst_ = true;
    bool cofDisNumFirst_ = true;
    bool flmFirst_ = true;
    struct Column {
        int32_t numLay = -1;
        std::vector<double> thetaSat, lenDis, thi, dz, rho;
        bool rhoRead = false;
    };
    Column column_;
    std::vector<double> ratio_, flv_, seepage_;
    // Scratch of UPDATECOFDISSEDNUM per boundary, and of the fluxes per layer.
    std::vector<double> space_, v2_, kf_, thiSum_;
    // The numerical dispersion of every column of a step without seepage.
    std::vector<double> still_;
};

}  // namespace limnex
