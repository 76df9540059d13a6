#pragma once
// TRANSFORMATION: first-order transformation of every compound in the water layer and the
// sediment, with Arrhenius temperature dependence, and the formation of transformation
// products from the tables FraPrtDauWat and FraPrtDauSed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compounds/compound.h"
#include "shell/modules.h"

namespace limnex {

inline constexpr double GasConstant = 8.31432;  // J.mol-1.K-1
inline constexpr double Ln2 = 0.6931471805599453;

// ln 2 / DT50, with DT50 in days, in s-1.
inline double rateCoefficientFromDT50(double dt50) {
    return Ln2 / dt50 / 86400.0;
}
// Factor on the reference rate at temperature t (K); no transformation at or below 0 C.
double arrheniusFactor(double t, double tRef, double molEnt);
// A fraction of moles of parent into moles of daughter as a fraction of mass.
inline double massFraction(double molFraction, double molMasDaughter, double molMasParent) {
    return molFraction * molMasDaughter / molMasParent;
}

class TRANSFORMATION {
  public:
    explicit TRANSFORMATION(Modules& modules);

    void UPDATEVMRFORWAT();
    void UPDATEVMRFORSED();
    void UPDATEVMRTRAWAT();
    void UPDATEVMRTRASED();
    void RDFRAPRTDAUWAT(std::vector<double>& fractions);
    void RDFRAPRTDAUSED(std::vector<double>& fractions);

    double VMRTRAWAT(int32_t seg, int32_t cmp);
    double VMRFORWAT(int32_t seg, int32_t cmp);
    double VMRTRASED(int32_t lay, int32_t seg, int32_t cmp);
    double VMRFORSED(int32_t lay, int32_t seg, int32_t cmp);
    double COFRATTRAWAT(int32_t cmp);
    double COFRATTRASED(int32_t cmp);
    double DT50WATREF(int32_t cmp);
    double DT50SEDREF(int32_t cmp);
    double TEMREFTRAWAT(int32_t cmp);
    double TEMREFTRASED(int32_t cmp);
    double FRAMETFORUPS(int32_t cmp);
    // The formation rates as stored, for the transport scheme's loops over whole columns
    // (empty until the first update), and the transformation rates for the balance's.
    const WATERLAYERCOMPOUNDPROPERTY& VMRFORWATSTORE() const { return VmrForWat; }
    const WATERLAYERCOMPOUNDPROPERTY& VMRTRAWATSTORE() const { return VmrTraWat; }
    const SEDIMENTWATLAYCOMPOUNDPROPERTY& VMRFORSEDSTORE() const { return VmrForSed; }
    SEDIMENTWATLAYCOMPOUNDPROPERTY& VMRTRASEDSTORE() { return VmrTraSed; }
    SEDIMENTWATLAYCOMPOUNDPROPERTY& VMRFORSEDSTORE() { return VmrForSed; }
    // Mass-based formation fractions, indexed (parent, daughter); 0 before they are read.
    double FRAPRTDAUWAT(int32_t parent, int32_t daughter) const;
    double FRAPRTDAUSED(int32_t parent, int32_t daughter) const;

  private:
    void readRateInput(const std::string& medium, COMPOUNDPROPERTY& dt50, COMPOUNDPROPERTY& temRef,
                       COMPOUNDPROPERTY& molEnt, COMPOUNDPROPERTY& refRate, COMPOUNDPROPERTY& rate);
    void readFractions(std::vector<double>& fractions, std::string_view table);
    double fraction(const std::vector<double>& fractions, int32_t parent, int32_t daughter) const;
    void readWaterInput();
    void waterCoefficients();
    void waterRates(int32_t numSeg, int32_t numCmp);

    Modules& m_;
    COMPOUNDPROPERTY DT50WatRef, TemRefTraWat, MolEntTraWat, CofRatTraWatRef, CofRatTraWat;
    COMPOUNDPROPERTY DT50SedRef, TemRefTraSed, MolEntTraSed, CofRatTraSedRef, CofRatTraSed;
    COMPOUNDPROPERTY FraMetForUps;
    WATERLAYERCOMPOUNDPROPERTY VmrTraWat, VmrForWat;
    SEDIMENTWATLAYCOMPOUNDPROPERTY VmrTraSed, VmrForSed;
    std::vector<double> fraPrtDauWat_, fraPrtDauSed_;  // NumCmp x NumCmp, parent fastest
    std::vector<bool> upstreamMask_;
    bool traWatFirst_ = true;
    bool traSedFirst_ = true;
    bool forWatFirst_ = true;
    bool forSedFirst_ = true;
};

}  // namespace limnex
