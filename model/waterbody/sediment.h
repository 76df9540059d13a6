#pragma once
// SEDIMENT: the column of sediment layers under every segment (profile, output layers) and
// the per-layer property store with the four physical properties of the sediment.
//
// Numbering: layers 1..N from the top, boundaries 0..N with boundary 0 the water-sediment
// interface; z is 0 there and negative downward. Arrays are 1-based like the model.

#include <optional>
#include <string>
#include <vector>

#include "shell/codes.h"
#include "shell/modules.h"

namespace limnex {

// Per-layer property: values 0..count (0 = the interface).
struct SEDIMENTPROPERTY {
    std::vector<double> LAY;
    int count = 0;
    bool created = false;
};

class SEDIMENT {
  public:
    // Upper limit of the number of layers of the whole profile (and so of each horizon):
    // every per-layer store, under every segment, is sized by it.
    static constexpr int MaxNumLay = 500;
    // Lower limit of the number of layers of the whole profile in a run that simulates
    // substances (OptHyd and OptTem not Only).
    static constexpr int MinNumLaySubstance = 2;
    // Depth of the bottom of the sediment profile at most (m).
    static constexpr double MaxProfileDepth = 100.0;

    explicit SEDIMENT(Modules& m);

    // Profile.
    void GETSEDIMENTPROFILE();
    // Stops a run that simulates substances over a profile of fewer than MinNumLaySubstance
    // layers.
    void checkSubstanceProfile();
    int GETNUMLAY() const { return NUMLAY; }
    double ZBOU(int i) const { return ZBOU_.at(i); }
    double Z(int lay) const { return Z_.at(lay); }
    double THILAY(int lay) const { return THILAY_.at(lay); }
    double DELZ(int lay) const { return DELZ_.at(lay); }

    // Output layers.
    void GETOUTROWS();
    int GETNUMOUTPUTSEDIMENTNODES() const { return NUMOUTPUTSEDIMENTNODES; }
    int GETOUTPUTSEDIMENTSTATUS(int k) const { return OUTPUTLIST.at(k); }

    // Property store.
    void CREATESEDIMENTPROPERTY(SEDIMENTPROPERTY& p) const;
    void DESTROYSEDIMENTPROPERTY(SEDIMENTPROPERTY& p) const;
    double GETSEDIMENTPROPERTY(const SEDIMENTPROPERTY& p, int lay) const { return p.LAY.at(lay); }
    void SETSEDIMENTPROPERTY(SEDIMENTPROPERTY& p, int lay, double value) const {
        p.LAY.at(lay) = value;
    }
    void RDSEDIMENTPROPERTIES(SEDIMENTPROPERTY& p, const std::string& table,
                              const std::string& name, const std::string& unit, int c,
                              std::optional<double> minDepth = std::nullopt,
                              std::optional<double> maxDepth = std::nullopt,
                              std::optional<double> minValue = std::nullopt,
                              std::optional<double> maxValue = std::nullopt);
    void RDSEDIMENTPROPERTY(SEDIMENTPROPERTY& p, const std::string& table, const std::string& unit,
                            std::optional<double> minDepth = std::nullopt,
                            std::optional<double> maxDepth = std::nullopt,
                            std::optional<double> minValue = std::nullopt,
                            std::optional<double> maxValue = std::nullopt);

    // Physical properties, read or computed on first use (inline: the schemes read them per
    // layer and step).
    double CNTOM(int lay) {
        if (firstCntOm_) readCntOm();
        return cntOm_.LAY.at(lay);
    }
    double RHO(int lay) {
        if (firstRho_) readRho();
        return rho_.LAY.at(lay);
    }
    double THETASAT(int lay) {
        if (firstThetaSat_) readThetaSat();
        return thetaSat_.LAY.at(lay);
    }
    double COFDIFREL(int lay) {
        if (firstCofDifRel_) readCofDifRel();
        return cofDifRel_.LAY.at(lay);
    }
    OptSedProperties OPTSEDPROPERTIES();

    static constexpr double RHOOM = 1400000.0;   // g.m-3, organic matter
    static constexpr double RHOMIN = 2650000.0;  // g.m-3, mineral matter

    // The profile.
    std::vector<double> Z_;       // 1..N
    std::vector<double> ZBOU_;    // 0..N
    std::vector<double> DELZ_;    // 1..N-1
    std::vector<double> THILAY_;  // 1..N
    std::vector<int> HOR;         // 1..N
    std::vector<int> OUTPUTLIST;  // 1..N
    int NUMLAY = 0;
    int NUMHOR = 0;
    int NUMOUTPUTSEDIMENTNODES = 0;
    bool created = false;

  private:
    void CREATESEDIMENTPROFILE(int n);
    void fillFromRows(SEDIMENTPROPERTY& p, const std::vector<double>& X,
                      const std::vector<double>& Y, bool interpolate, bool lastMatch,
                      const char* routine, const std::string& table,
                      const std::string& missingHorizon);
    void echoCalculated(const char* name, const char* unit, const SEDIMENTPROPERTY& p);
    // First use of a physical property: read or compute it for the whole profile.
    void readCntOm();
    void readRho();
    void readThetaSat();
    void readCofDifRel();

    Modules& m_;
    SEDIMENTPROPERTY cntOm_, rho_, thetaSat_, cofDifRel_;
    bool firstCntOm_ = true, firstRho_ = true, firstThetaSat_ = true, firstCofDifRel_ = true;
    bool firstOpt_ = true;
    OptSedProperties optSedProperties_ = OptSedProperties::Calculate;
};

}  // namespace limnex
