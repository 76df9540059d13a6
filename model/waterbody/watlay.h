#pragma once
// WATERLAYER: the one water body of a run (segmentation, cross-section, output segments,
// target stretch) and the two generic stores in which every module keeps its per-segment
// and scalar water quantities.
//
// Indexing: segments 1..NumSeg from upstream, boundaries 0..NumSeg (boundary i is the
// downstream end of segment i). Arrays below are 1-based like the model: element 0 of
// X, LENSEG and OUTPUTLIST is unused, DELX holds 1..NumSeg-1.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/codes.h"
#include "shell/modules.h"

namespace limnex {

// Per-segment property: values 0..n (0 = upstream boundary or inflow).
struct WATERLAYERPROPERTY {
    std::vector<double> SEG;
    bool created = false;
    bool printOn = false;
    bool printSwitchRead = false;
    int n = 0;
    double timeStamp = 0.0;  // cumulative stores: model time integrated up to
};

// Scalar property of the whole water system.
struct WATERSYSTEMPROPERTY {
    double value = 0.0;
    bool created = false;
    bool printOn = false;
    bool printSwitchRead = false;
};

class WATERLAYER {
  public:
    // Upper limit of NumSeg: every per-segment store, and every per-layer store under the
    // segments, is sized by it.
    static constexpr int MaxNumSeg = 1000;

    explicit WATERLAYER(Modules& m);

    // Water body and segmentation.
    void GETWATERBODY();
    int GETNUMSEG() const { return NumSeg; }
    int GETNUMSEGBUFFRT() const { return 0; }
    int GETNUMSEGBUFEND() const { return 0; }
    double LENSEG(int i) const { return LENSEG_.at(i); }
    double X(int i) const { return X_.at(i); }
    double XBOU(int i) const { return i == 0 ? 0.0 : XBOU_.at(i); }
    double DELX(int i) const { return DELX_.at(i); }
    int SEGMENTNUMBER(double d) const;
    // A distance beyond the downstream end by more than the rounding that the summed segment
    // lengths carry: a user's distance equal to the length never counts as beyond.
    bool beyondDownstreamEnd(double d) const;
    std::string GETNAMEWATERBODY() const { return name; }
    double WIDWATSYS() const { return WidWatSys; }
    double SLOSIDWATSYS() const { return SloSidWatSys; }
    double DEPWATSYSBOT() const { return DepWatSysBot; }

    // Property stores.
    void CREATEWATERLAYERPROPERTY(WATERLAYERPROPERTY& p) const;
    // Inline: they run per cell and step all over the model. A store touched before its
    // first write is created zero-filled; an index outside 0..n throws std::out_of_range.
    double GETWATERLAYERPROPERTY(WATERLAYERPROPERTY& p, int i) const {
        if (!p.created) CREATEWATERLAYERPROPERTY(p);
        return p.SEG.at(i);
    }
    void SETWATERLAYERPROPERTY(WATERLAYERPROPERTY& p, int i, double value) const {
        if (!p.created) CREATEWATERLAYERPROPERTY(p);
        p.SEG.at(i) = value;
    }
    // Direct access for the per-step loops: element i is cell i, 0..NumSeg. The store is
    // created when untouched and its extent is checked here once instead of at every cell.
    double* CELLS(WATERLAYERPROPERTY& p) const {
        if (!p.created) CREATEWATERLAYERPROPERTY(p);
        if (p.SEG.size() <= static_cast<std::size_t>(NumSeg)) cellsOutOfRange();
        return p.SEG.data();
    }
    void DESTROYWATERLAYERPROPERTY(WATERLAYERPROPERTY& p) const;
    // The number of creations and removals of per-segment stores so far: addresses of cells
    // taken while it stays the same still hold.
    std::uint64_t STORECHANGES() const { return storeChanges_; }
    void CREATEWATERSYSTEMPROPERTY(WATERSYSTEMPROPERTY& p) const;
    double GETWATERSYSTEMPROPERTY(WATERSYSTEMPROPERTY& p) const {
        if (!p.created) CREATEWATERSYSTEMPROPERTY(p);
        return p.value;
    }
    void SETWATERSYSTEMPROPERTY(WATERSYSTEMPROPERTY& p, double value) const {
        if (!p.created) CREATEWATERSYSTEMPROPERTY(p);
        p.value = value;
    }
    void RDWATERSYSTEMPROPERTY(WATERSYSTEMPROPERTY& p, const std::string& keyword,
                               const std::optional<std::string>& unit = std::nullopt,
                               std::optional<double> minimum = std::nullopt,
                               std::optional<double> maximum = std::nullopt);

    // Scalar constants of the water layer, read on first use.
    double TIMSTPWAT();
    double MAXTIMSTPWAT();
    double TIMSTPSED();
    double MAXTIMSTPSED();
    // Inline: the schemes read these in every water step.
    double CONSUS() { return firstConSus_ ? readConSus() : conSus_.value; }
    double CNTOMSUSSOL();
    double AMAMPHWATLAY() { return firstAmaMphWatLay_ ? readAmaMphWatLay() : amaMphWatLay_.value; }

    // Output segments and target stretch.
    void GETOUTDIS();
    int GETNUMOUTPUTNODES() const { return NUMOUTPUTNODES; }
    int GETOUTPUTSTATUS(int k) const { return OUTPUTLIST.at(k); }
    double GETXSTATGT();
    double GETXENDTGT();
    int GETNUMSTATGT();
    int GETNUMENDTGT();

    // Property output to <run id>.out.
    void PRINTWATERLAYERPROPERTY(double time, WATERLAYERPROPERTY& p, const std::string& name,
                                 PrintSwitch& sw, const std::string& unit,
                                 const std::string& cumUnit);
    void PRINTWATERSYSTEMPROPERTY(double time, WATERSYSTEMPROPERTY& p, const std::string& name,
                                  PrintSwitch& sw, const std::string& unit,
                                  const std::string& cumUnit);

    // Fields of the water body that other modules read directly.
    std::string name;         // first 32 characters of WaterbodyID
    std::string WaterbodyID;  // as read
    double Len = 0.0;
    double WidWatSys = 0.0;
    double SloSidWatSys = 0.0;
    double DepWatDefPer = 0.0;
    double DepWatSysBot = 0.0;
    int NumSeg = 0;
    int NUMOUTPUTNODES = 0;
    bool created = false;
    std::vector<double> X_;       // 1..NumSeg
    std::vector<double> XBOU_;    // 0..NumSeg
    std::vector<double> DELX_;    // 1..NumSeg-1
    std::vector<double> LENSEG_;  // 1..NumSeg
    std::vector<int> OUTPUTLIST;  // 1..NumSeg

  private:
    mutable std::uint64_t storeChanges_ = 0;
    [[noreturn]] static void cellsOutOfRange();
    void CREATEWATERBODY();
    double scalarConstant(WATERSYSTEMPROPERTY& p, bool& first, const char* keyword,
                          const char* unit, double minimum, double maximum);
    double readConSus();
    double readAmaMphWatLay();
    void computeTargetStretch();
    double printTime(double time);
    void writeRow(double tPrint, const std::string& name, const std::vector<double>& values);

    Modules& m_;
    // Scalar constants with their first-call flags.
    WATERSYSTEMPROPERTY timStpWat_, maxTimStpWat_, timStpSed_, maxTimStpSed_, conSus_, cntOmSusSol_,
        amaMphWatLay_;
    bool firstTimStpWat_ = true, firstMaxTimStpWat_ = true, firstTimStpSed_ = true,
         firstMaxTimStpSed_ = true, firstConSus_ = true, firstCntOmSusSol_ = true,
         firstAmaMphWatLay_ = true;
    // Target stretch, fixed at first use.
    bool targetDone_ = false;
    double xStaTgt_ = 0.0, xEndTgt_ = 0.0;
    int numStaTgt_ = 0, numEndTgt_ = 0;
    // Print routines keep their scratch copies between calls.
    WATERLAYERPROPERTY printSegScratch_;
    WATERSYSTEMPROPERTY printSysScratch_;
};

}  // namespace limnex
