#pragma once
// WATERLAYERFLUXES: the mass fluxes into and out of the water layer (volatilisation,
// atmospheric deposition, lateral inflow from the loading files, advection and
// dispersion across the segment boundaries, exchange with the sediment).
//
// Volatilisation, deposition, dispersion, the boundary fluxes and the sediment-water exchange
// are in watlayflux_*.cpp, the lateral loads from the loading files in watlayflux_lateral.cpp.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "compounds/compound.h"
#include "integration/watlayflux_lateral.h"
#include "shell/codes.h"
#include "shell/compound_stores.h"
#include "shell/modules.h"
#include "waterbody/watlay.h"

namespace limnex {

class WATERLAYERFLUXES {
  public:
    explicit WATERLAYERFLUXES(Modules& modules) : modules_(modules) {}

    // ---- Volatilisation ----
    void UPDATECOFHENRY();
    void UPDATECOFTRFLIQ();
    void UPDATEFLMEXCWATATM();
    // Per-compound properties, read on first use and held in the units named.
    double PREVAPREF(int cmp) {  // Pa; inline: read per step
        return property(preVapRef_, cmp, "PreVapRef", "(Pa)", 0.0, 200000.0, 1.0, 0.0);
    }
    double TEMREFVAP(int cmp);  // K
    double MOLENTVAP(int cmp);  // J.mol-1
    double SLBWATREF(int cmp);  // g.m-3
    double TEMREFSLB(int cmp);  // K
    double MOLENTSLB(int cmp);  // J.mol-1
    double CONAIR() {           // g.m-3; inline once read: the flux reads it every step
        return conAirRead_ && conAir_.created ? conAir_.value : readConAir();
    }
    double COFEXCLIQ(int cmp);  // m.s-1
    double COFEXCGAS(int cmp);  // m.s-1
    // The per-cell results are read inline: the balance reads them per cell and step.
    double COFHENRY(int seg, int cmp) {
        return modules_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(CofHenry, seg, cmp);
    }
    double COFTRFLIQ(int seg, int cmp) {  // m.s-1
        return modules_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(CofTrfLiq, seg, cmp);
    }
    double FLMEXCWATATM(int seg, int cmp) {  // g.m-2.s-1, negative out of the water
        return modules_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(FlmExcWatAtm, seg, cmp);
    }

    // ---- Atmospheric deposition ----
    // Recomputes the deposition of every compound from the current application; the driver
    // calls it once per shell step while the event handler's deposition flag is raised.
    void UPDATEFLMATMDEP();
    double FLMATMDEP(int seg, int cmp);  // g.m-2.s-1 of water surface, the same in every segment

    // Lateral mass fluxes from the loading files of the active source.
    void UPDATEKORVAFLUXES();
    void UPDATEMACROFLUXES();
    void UPDATEPRZMFLUXES();
    void UPDATESORAMFLUXES();
    void UPDATEDELFLMLAT(int n, OptLoa optLoa);
    void UPDATEFLMLAT(int i, OptLoa optLoa);
    void UPDATEFLMLATCUM();

    // ---- Dispersion and the fluxes across the boundaries and with the sediment ----
    OptDis OPTDIS();
    double COFDISPHSINP();  // m2.d-1, as read
    void UPDATECOFDISPHSOLD();
    void UPDATECOFDISPHS();
    void UPDATEVELSHRWAT();
    void UPDATEVELSHRWATOLD();
    double VELSHRWAT(int seg);     // m.s-1
    double VELSHRWATOLD(int seg);  // m.s-1
    void UPDATEFLMWATLAY();
    void UPDATEFLMSEDWATLAY();
    double FLMWATLAY(int bou, int cmp) {  // g.m-2.s-1, 0 at boundary 0
        if (bou == 0) return 0.0;
        return modules_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(FlmWatLay, bou, cmp);
    }
    // The mass flux across the upstream end (g.s-1, negative out of the water body) of the
    // last UPDATEFLMWATLAY: where the water flows towards that end the scheme carries the
    // first segment's total concentration out there; 0 otherwise.
    double FLMUPSOUT(int cmp) const {
        const auto k = static_cast<std::size_t>(cmp);
        return k < flmUpsOut_.size() ? flmUpsOut_[k] : 0.0;
    }
    double COFDISCALCBOUTIMPLUSHLF(int bou, int cmp) {  // m2.s-1
        return modules_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(CofDisCalcBouTimPlusHlf, bou, cmp);
    }
    double COFDISNUM(int bou, int cmp);      // m2.s-1, never written
    double COFDISCALC(int bou, int cmp);     // m2.s-1, never written
    double FLMSEDWATLAY(int seg, int cmp) {  // g.m-2.s-1, positive into the water
        return modules_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(FlmSedWatLay, seg, cmp);
    }
    // The two stores as they stand, for the balance's loops over whole columns.
    const WATERLAYERCOMPOUNDPROPERTY& FLMEXCWATATMSTORE() const { return FlmExcWatAtm; }
    const WATERLAYERCOMPOUNDPROPERTY& FLMSEDWATLAYSTORE() const { return FlmSedWatLay; }

    // Result lines of the drainage, runoff and erosion mass fluxes.
    void PRINTFLMDRA();
    void PRINTFLMRNF();
    void PRINTFLMERS();

    // Lateral mass fluxes (segment, compound): drainage and run-off per m2 of field
    // (g.m-2.s-1), erosion per m2 of field, the point source into segment 1 (g.s-1); each at
    // the end of the step, the start of the step, its change per water step and time-weighted.
    double FLMDRA(int seg, int cmp) { return lateralValue(lateral_.drainage.current, seg, cmp); }
    double FLMDRAOLD(int seg, int cmp) { return lateralValue(lateral_.drainage.old, seg, cmp); }
    double DELFLMDRA(int seg, int cmp) { return lateralValue(lateral_.drainage.delta, seg, cmp); }
    double FLMDRATIMPLUSHLF(int seg, int cmp) {
        return lateralValue(lateral_.drainage.timPlusHalf, seg, cmp);
    }
    double FLMRNF(int seg, int cmp) { return lateralValue(lateral_.runoff.current, seg, cmp); }
    double FLMRNFOLD(int seg, int cmp) { return lateralValue(lateral_.runoff.old, seg, cmp); }
    double DELFLMRNF(int seg, int cmp) { return lateralValue(lateral_.runoff.delta, seg, cmp); }
    double FLMRNFTIMPLUSHLF(int seg, int cmp) {
        return lateralValue(lateral_.runoff.timPlusHalf, seg, cmp);
    }
    double FLMERS(int seg, int cmp) { return lateralValue(lateral_.erosion.current, seg, cmp); }
    double FLMERSOLD(int seg, int cmp) { return lateralValue(lateral_.erosion.old, seg, cmp); }
    double DELFLMERS(int seg, int cmp) { return lateralValue(lateral_.erosion.delta, seg, cmp); }
    double FLMERSTIMPLUSHLF(int seg, int cmp) {
        return lateralValue(lateral_.erosion.timPlusHalf, seg, cmp);
    }
    double FLMPNT(int seg, int cmp) { return lateralValue(lateral_.pointSource.current, seg, cmp); }
    double FLMPNTOLD(int seg, int cmp) { return lateralValue(lateral_.pointSource.old, seg, cmp); }
    double DELFLMPNT(int seg, int cmp) {
        return lateralValue(lateral_.pointSource.delta, seg, cmp);
    }
    double FLMPNTTIMPLUSHLF(int seg, int cmp) {
        return lateralValue(lateral_.pointSource.timPlusHalf, seg, cmp);
    }
    // The time-weighted stores as they stand, for the balance's loops over whole columns;
    // not created while no loading file filled them (their accessors read 0 then).
    const WATERLAYERCOMPOUNDPROPERTY& FLMDRATIMPLUSHLFSTORE() const {
        return lateral_.drainage.timPlusHalf;
    }
    const WATERLAYERCOMPOUNDPROPERTY& FLMRNFTIMPLUSHLFSTORE() const {
        return lateral_.runoff.timPlusHalf;
    }
    const WATERLAYERCOMPOUNDPROPERTY& FLMERSTIMPLUSHLFSTORE() const {
        return lateral_.erosion.timPlusHalf;
    }

    // Stores the transport integration reads and writes per segment in its inner loops
    // (segment fastest). The applied dispersion coefficient of boundary i is element i.
    WATERLAYERCOMPOUNDPROPERTY CofHenry, CofTrfLiq, CofDisCalcBouTimPlusHlf;

  private:
    // Inline: the integration and the balance read the lateral fluxes per cell and step.
    double lateralValue(WATERLAYERCOMPOUNDPROPERTY& p, int seg, int cmp) {
        return p.created ? modules_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(p, seg, cmp) : 0.0;
    }
    void setLateral(WATERLAYERCOMPOUNDPROPERTY& p, int seg, int cmp, double value);
    // The (at most two) fluxes that a loading source fills, without an allocation per step.
    struct LateralSources {
        LateralFlux* fluxes[2] = {nullptr, nullptr};
        int count = 0;
        LateralFlux* const* begin() const { return fluxes; }
        LateralFlux* const* end() const { return fluxes + count; }
    };
    LateralSources lateralSource(OptLoa optLoa, bool& firstSegmentOnly);
    void nextLateralLevel(
        std::initializer_list<std::pair<LateralFlux*, const std::vector<double>*>> fluxes,
        double perHour);
    void printLateral(LateralFluxOutput& out, WATERLAYERCOMPOUNDPROPERTY& flux, const char* name);

    LateralFluxState lateral_;
    struct Property {
        COMPOUNDPROPERTY p;
        bool read = false;
    };
    // A property read on first use: the transport scheme asks for some of them every step, so
    // the read value is returned inline and only the first call reads.
    double property(Property& prop, int cmp, const char* name, const char* unit, double minimum,
                    double maximum, double scale, double offset) {
        if (!prop.read) readProperty(prop, name, unit, minimum, maximum, scale, offset);
        return modules_.compounds->GETCOMPOUNDPROPERTY(prop.p, cmp);
    }
    double readConAir();
    void readProperty(Property& prop, const char* name, const char* unit, double minimum,
                      double maximum, double scale, double offset);
    void updateCofDisPhs(bool old);
    void updateVelShrWat(WATERLAYERPROPERTY& store, bool old);

    // What the Henry coefficients in CofHenry were last computed from: the bits of the water
    // temperature, the store's shape and its cells (a store made again is filled again).
    struct HenryInputs {
        std::uint64_t temperatureBits;
        int numSeg, numCmp;
        const double* cells;
        bool operator==(const HenryInputs&) const = default;
    };
    std::optional<HenryInputs> henryInputs_;
    // Whether CofHenry holds the coefficients of the present inputs.
    bool henryCurrent() const;

    Modules& modules_;
    Property preVapRef_, temRefVap_, molEntVap_, slbWatRef_, temRefSlb_, molEntSlb_;
    WATERSYSTEMPROPERTY conAir_, cofDisPhsInp_;
    bool conAirRead_ = false;
    COMPOUNDPROPERTY cofExcLiq_, cofExcGas_;
    WATERLAYERCOMPOUNDPROPERTY FlmExcWatAtm, FlmWatLay, FlmSedWatLay, CofDisNum, CofDisCalc;
    WATERLAYERPROPERTY VelShrWat, VelShrWatOld;
    WATERLAYERCOMPOUNDPROPERTY FlmAtmDep;
    std::vector<double> preVapAtmDep_;  // Pa at 20 C, by compound
    double fraAtmDepCum24h_ = 0.0;
    bool firstAtmDep_ = true;
    int optDis_ = 0;  // 0 until read
    bool firstCofDisPhs_ = true, firstCofDisPhsOld_ = true;
    std::vector<double> totalScratch_;  // UPDATEFLMWATLAY: total concentration per segment
    std::vector<double> flmUpsOut_;     // FLMUPSOUT by compound (element 0 unused)
};

}  // namespace limnex
