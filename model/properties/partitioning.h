#pragma once
// PARTITIONING: how each compound is spread over the dissolved and the sorbed phases, in the
// water layer (Freundlich on suspended solids, linear on macrophytes) and in the sediment
// (Freundlich on organic matter).

#include <cstdint>
#include <optional>
#include <vector>

#include "compounds/compound.h"
#include "shell/modules.h"

namespace limnex {

// Freundlich sorption coefficient K0 (c / cref)^(N - 1), evaluated no lower than at the
// concentration limit, where it equals K0 x limitFactor; linear when N is 1 (within 1e-9).
double freundlichCoefficient(double k0, double exponent, double concentration, double conLiqRef,
                             double limitFactor);

class PARTITIONING {
  public:
    explicit PARTITIONING(Modules& modules);

    void UPDATEPARTITIONINGWATERLAYER();
    void UPDATECNTSORMPH();
    void UPDATECNTSORSUSSOL();
    void UPDATEPARTITIONINGSEDIMENT();
    void UPDATECONSYSSED();

    double COFFRESUSSOL(int32_t seg, int32_t cmp);
    double COFFRESUSSOLOLD(int32_t seg, int32_t cmp);
    double COFFRESED(int32_t lay, int32_t seg, int32_t cmp);
    double COFFRESEDOLD(int32_t lay, int32_t seg, int32_t cmp);
    // The same coefficients for n cells at once from their concentrations (element k of
    // conc and out is cell k + 1): segments 1..n on suspended solids, or the layers 1..n of
    // one sediment column.
    void COFFRESUSSOLCELLS(int32_t cmp, const double* conc, int32_t n, double* out);
    void COFFRESEDCELLS(int32_t cmp, const double* conc, int32_t n, double* out);
    // COFFRESEDCELLS of layers 1..n of the column under segment seg.
    void COFFRESEDCOLUMN(int32_t cmp, int32_t seg, const double* conc, int32_t n, double* out);
    // Whether COFFRESEDCOLUMN of these concentrations would change nothing that it keeps and
    // give finite coefficients: the compound is linear, or every layer above the
    // concentration limit is at the concentration of its last evaluation and none above
    // ModerateConcentration. A caller that needs no coefficients may then leave the call
    // out; the next evaluation finds the same.
    bool SEDIMENTCOLUMNKNOWN(int32_t cmp, int32_t seg, const double* conc, int32_t n);
    // COFFRESEDCOLUMN and SEDIMENTCOLUMNKNOWN of every layer of every column of compound cmp
    // at once: conc and out hold the layers of segment 1, then those of segment 2, and so on,
    // as the compound's part of the stores does. Each column gets what a call of its own
    // gives, bit for bit.
    void COFFRESEDCOMPOUND(int32_t cmp, const double* conc, double* out);
    // COFFRESEDCOMPOUND of the count columns from the one under segment seg on, whose
    // layers follow one another in conc and out from the first layer of that column on.
    void COFFRESEDCOLUMNS(int32_t cmp, int32_t seg, int32_t count, const double* conc, double* out);
    bool SEDIMENTCOMPOUNDKNOWN(int32_t cmp, const double* conc);
    // g.m-3; up to it (c / cref)^(N - 1) is finite for every input allowed.
    static constexpr double ModerateConcentration = 1.0e300;

    // Input per compound, in the units held (m3.g-1, -, g.m-3).
    double KOMSUSSOL(int32_t cmp);
    // Inline once read: the water-layer scheme reads it in every pass.
    double EXPFRESUSSOL(int32_t cmp) {
        return expFreSusSol_.read ? m_.compounds->GETCOMPOUNDPROPERTY(expFreSusSol_.p, cmp)
                                  : readExpFreSusSol(cmp);
    }
    double CONLIQREFSUSSOL(int32_t cmp);
    // Inline once read: the water-layer scheme and partitioning read it in every step.
    double COFSORMPH(int32_t cmp) {
        return cofSorMph_.read ? m_.compounds->GETCOMPOUNDPROPERTY(cofSorMph_.p, cmp)
                               : readCofSorMph(cmp);
    }
    double KOMSED(int32_t cmp);
    double EXPFRESED(int32_t cmp);
    double CONLIQREFSED(int32_t cmp);

    static double CONLIQFREMIN() { return 1.0e-15; }  // g.m-3
    double CONSYSWATINP();

    // Inline: the balance and the transformation read them per cell and step.
    double CONSYSWATLAY(int32_t seg, int32_t cmp) {
        return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(ConSysWatLay, seg, cmp);
    }
    double CNTSORMPH(int32_t seg, int32_t cmp) {
        return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(CntSorMph, seg, cmp);
    }
    double CNTSORSUSSOL(int32_t seg, int32_t cmp) {
        return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(CntSorSusSol, seg, cmp);
    }
    double CONSYSSED(int32_t lay, int32_t seg, int32_t cmp) {
        return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(ConSysSed, lay, seg, cmp);
    }
    double CNTSORSED(int32_t lay, int32_t seg, int32_t cmp) {
        return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(CntSorSed, lay, seg, cmp);
    }
    SEDIMENTWATLAYCOMPOUNDPROPERTY& CONSYSSEDSTORE() { return ConSysSed; }
    // The water-layer stores as they stand, for the balance's loops over whole columns.
    const WATERLAYERCOMPOUNDPROPERTY& CONSYSWATLAYSTORE() const { return ConSysWatLay; }
    const WATERLAYERCOMPOUNDPROPERTY& CNTSORMPHSTORE() const { return CntSorMph; }
    const WATERLAYERCOMPOUNDPROPERTY& CNTSORSUSSOLSTORE() const { return CntSorSusSol; }
    SEDIMENTWATLAYCOMPOUNDPROPERTY& CNTSORSEDSTORE() { return CntSorSed; }

  private:
    // A per-compound input read on first use; conversion multiplies the value as read.
    struct Parameter {
        COMPOUNDPROPERTY p;
        bool read = false;
    };
    double parameter(Parameter& par, int32_t cmp, const char* name, const char* unit,
                     double minimum, double maximum, double conversion);
    double readExpFreSusSol(int32_t cmp);
    double readCofSorMph(int32_t cmp);
    // Freundlich coefficients on suspended solids of segments seg..seg + n - 1.
    void suspendedCoefficients(int32_t cmp, int32_t seg, const double* conc, int32_t n,
                               double* out);
    std::size_t suspendedCell(int32_t seg, int32_t cmp, int32_t n);
    bool waterLayerInOneSweep();
    // Suspended-solids sorption per compound, read on first use: K0 = CntOmSusSol x KomSusSol.
    struct SuspendedSorption {
        bool known = false, linear = false;
        double k0 = 0.0, exponent = 1.0, ref = 1.0, limit = 1.0;
    };
    const SuspendedSorption& suspendedSorption(int32_t cmp);
    std::vector<SuspendedSorption> susSorption_;
    // Limit factors (CONLIQFREMIN / cref)^(N - 1) per compound, filled on first use.
    const std::vector<double>& limitFactors(bool sediment);
    // Sediment sorption per compound (linear when the exponent is 1), read on first use.
    bool sedimentLinear(int32_t cmp);
    // Position of a sediment cell in the stores (sizes the remembered powers on first use).
    std::size_t sedimentCell(int32_t lay, int32_t seg, int32_t cmp);
    std::size_t sedimentIndex(int32_t lay, int32_t seg, int32_t cmp) const {
        return (static_cast<std::size_t>(cmp - 1) * sedNumSeg_ + (seg - 1)) * sedNumLay_ +
               (lay - 1);
    }
    // Freundlich coefficients of layers lay..lay + n - 1 of the column under segment seg.
    void sedimentCoefficients(int32_t cmp, int32_t seg, int32_t lay, const double* conc, int32_t n,
                              double* out);

    Modules& m_;
    Parameter komSusSol_, expFreSusSol_, conLiqRefSusSol_, cofSorMph_, komSed_, expFreSed_,
        conLiqRefSed_;
    std::optional<double> conSysWatInp_;

    WATERLAYERCOMPOUNDPROPERTY CntSorMph, CntSorSusSol, ConSysWatLay;
    SEDIMENTWATLAYCOMPOUNDPROPERTY CntSorSed, ConSysSed;
    bool watLayFirst_ = true;
    bool mphFirst_ = true;
    bool susSolFirst_ = true;
    bool sedFirst_ = true;
    bool conSysSedFirst_ = true;
    std::vector<double> limitSusSol_, limitSed_;
    struct SedimentSorption {
        bool linear = false;
        double exponent = 1.0, power = 0.0, ref = 1.0, limit = 1.0;
        double series[5] = {};        // factors of the binomial series of the power
        std::vector<double> k0;       // CntOm x KomSed of the layers, from the first column
        std::vector<double> k0Cells;  // k0 of the layers of every segment in turn
    };
    static constexpr double SeriesReach = 1.0e-3;
    // The coefficients of n cells from cell first of the stores on, K0 in k0.
    void sedimentCells(const SedimentSorption& s, std::size_t first, const double* k0,
                       const double* conc, int32_t n, double* out);
    static double anchoredPow(const SedimentSorption& s, double& anchorConc, double& anchorPower,
                              double c);
    // The sorption of compound cmp with the coefficients K0 of at least its layers 1..n.
    const SedimentSorption& sedimentColumn(int32_t cmp, int32_t n);
    std::vector<SedimentSorption> sedSorption_;
    // Per segment of each compound the last concentration on suspended solids evaluated and
    // its power (c / cref)^(N - 1); susNumSeg_ segments per compound.
    std::vector<double> susPowerConc_, susPower_;
    std::size_t susNumSeg_ = 0;
    std::vector<double> susScratch_;             // coefficients of one compound's segments
    std::size_t sedNumLay_ = 0, sedNumSeg_ = 0;  // dimensions of the per-cell stores
    // Per sediment cell the last concentration evaluated and its power (c / cref)^(N - 1).
    std::vector<double> sedPowerConc_, sedPower_;
    // Per sediment cell the concentration of its last pow and that power.
    std::vector<double> sedAnchorConc_, sedAnchorPower_;
    // Scratch of one column: 1 where a cell needs a pow.
    std::vector<double> sedFar_;
    std::vector<double> cntOmLayers_;  // organic-matter content of layers 1..n, on first use
    // Porosity, bulk density and the coefficients of one column, layers 1..n.
    std::vector<double> sedThetaSat_, sedRho_, sedKf_;
    const std::vector<double>& organicMatter(int32_t n);  // cntOmLayers_ of at least n layers
};

}  // namespace limnex
