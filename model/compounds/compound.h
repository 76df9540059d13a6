#pragma once
// The compound list of a run and the generic store in which every module keeps its
// per-compound quantities. The property objects (shell/compound_stores.h) belong to the
// module that owns the quantity; COMPOUNDS only knows their four layouts and how to create,
// read, write, free and print them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/codes.h"
#include "shell/compound_stores.h"
#include "shell/modules.h"

namespace limnex {

// Flat position of a 1-based index tuple, or -1 when an index lies outside its bound.
// The first index varies fastest, as in the stores' storage.
inline long storeOffset(std::initializer_list<int32_t> index, std::initializer_list<int32_t> size) {
    long offset = 0;
    long stride = 1;
    auto s = size.begin();
    for (int32_t i : index) {
        if (i < 1 || i > *s) return -1;
        offset += (i - 1) * stride;
        stride *= *s;
        ++s;
    }
    return offset;
}

// Direct access to the values of one compound for the inner loops (the range-checked
// accessors stay at the module boundaries); the store must be created.
namespace cells {
// The values of compound cmp: element k is segment k + 1.
inline double* column(WATERLAYERCOMPOUNDPROPERTY& p, int cmp) {
    return p.SEGCMP.data() + static_cast<std::size_t>(cmp - 1) * p.ns;
}
inline const double* column(const WATERLAYERCOMPOUNDPROPERTY& p, int cmp) {
    return p.SEGCMP.data() + static_cast<std::size_t>(cmp - 1) * p.ns;
}
// The column under segment seg of compound cmp: element k is layer k + 1.
inline double* column(SEDIMENTWATLAYCOMPOUNDPROPERTY& p, int seg, int cmp) {
    return p.LAYSEGCMP.data() +
           (static_cast<std::size_t>(cmp - 1) * p.ns + static_cast<std::size_t>(seg - 1)) * p.nl;
}
}  // namespace cells

class COMPOUNDS {
  public:
    // Upper limit of the rows of table compounds: every per-compound store, per segment
    // and per layer, is sized by it.
    static constexpr int32_t MaxNumCmp = 50;

    explicit COMPOUNDS(Modules& modules);

    // Compound list.
    void GETCOMPOUNDLIST();
    int32_t GETNUMCMP() const { return NumCmp; }
    std::string CMPNAME(int32_t i);  // 32 characters, blank-padded
    int32_t GETNUMCMPSOL() const { return NUMCMPSOL; }
    double MOLMAS(int32_t i);
    void CREATECOMPOUND();
    void DESTROYCOMPOUND();
    void RDCOMPOUNDPROPERTY(COMPOUNDPROPERTY& p, std::string_view name,
                            std::optional<std::string_view> unit = std::nullopt,
                            std::optional<double> minimum = std::nullopt,
                            std::optional<double> maximum = std::nullopt,
                            const std::vector<bool>* mask = nullptr);

    // Property store.
    void CREATECOMPOUNDPROPERTY(COMPOUNDPROPERTY& p);
    void CREATEWATERLAYERCOMPOUNDPROPERTY(WATERLAYERCOMPOUNDPROPERTY& p);
    void CREATESEDIMENTCOMPOUNDPROPERTY(SEDIMENTCOMPOUNDPROPERTY& p);
    void CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(SEDIMENTWATLAYCOMPOUNDPROPERTY& p);

    // The accessors are inline (below the class): they run per cell and step all over the
    // model. A store read before its first write is created zero-filled; an index outside
    // its bound stops the run naming the array.
    double GETCOMPOUNDPROPERTY(COMPOUNDPROPERTY& p, int32_t cmp);
    double GETWATERLAYERCOMPOUNDPROPERTY(WATERLAYERCOMPOUNDPROPERTY& p, int32_t seg, int32_t cmp);
    double GETSEDIMENTCOMPOUNDPROPERTY(SEDIMENTCOMPOUNDPROPERTY& p, int32_t lay, int32_t cmp);
    double GETSEDIMENTWATLAYCOMPOUNDPROPERTY(SEDIMENTWATLAYCOMPOUNDPROPERTY& p, int32_t lay,
                                             int32_t seg, int32_t cmp);

    // The layers 1..nl of the column under segment seg of compound cmp, for an inner loop:
    // range-checked once, as the accessors check a cell, and created when still empty.
    double* SEDIMENTWATLAYCOMPOUNDCOLUMN(SEDIMENTWATLAYCOMPOUNDPROPERTY& p, int32_t seg,
                                         int32_t cmp);

    void SETCOMPOUNDPROPERTY(COMPOUNDPROPERTY& p, int32_t cmp, double value);
    void SETWATERLAYERCOMPOUNDPROPERTY(WATERLAYERCOMPOUNDPROPERTY& p, int32_t seg, int32_t cmp,
                                       double value);
    void SETSEDIMENTCOMPOUNDPROPERTY(SEDIMENTCOMPOUNDPROPERTY& p, int32_t lay, int32_t cmp,
                                     double value);
    void SETSEDIMENTWATLAYCOMPOUNDPROPERTY(SEDIMENTWATLAYCOMPOUNDPROPERTY& p, int32_t lay,
                                           int32_t seg, int32_t cmp, double value);

    void DESTROYCOMPOUNDPROPERTY(COMPOUNDPROPERTY& p);
    void DESTROYWATERLAYERCOMPOUNDPROPERTY(WATERLAYERCOMPOUNDPROPERTY& p);
    void DESTROYSEDIMENTCOMPOUNDPROPERTY(SEDIMENTCOMPOUNDPROPERTY& p);
    void DESTROYSEDIMENTWATLAYCOMPOUNDPROPERTY(SEDIMENTWATLAYCOMPOUNDPROPERTY& p);

    // Output of the four layouts to the result file (compound_print.cpp).
    void PRINTCOMPOUNDPROPERTY(double time, COMPOUNDPROPERTY& p, std::string_view name,
                               PrintSwitch& option, std::string_view unit, std::string_view unitCum,
                               std::optional<std::string_view> current = std::nullopt);
    void PRINTWATERLAYERCOMPOUNDPROPERTY(double time, WATERLAYERCOMPOUNDPROPERTY& p,
                                         std::string_view name, PrintSwitch& option,
                                         std::string_view unit, std::string_view unitCum,
                                         std::optional<std::string_view> current = std::nullopt);
    void PRINTSEDIMENTCOMPOUNDPROPERTY(double time, SEDIMENTCOMPOUNDPROPERTY& p,
                                       std::string_view name, PrintSwitch& option,
                                       std::string_view unit, std::string_view unitCum);
    void PRINTSEDIMENTWATLAYCOMPOUNDPROPERTY(double time, SEDIMENTWATLAYCOMPOUNDPROPERTY& p,
                                             std::string_view name, PrintSwitch& option,
                                             std::string_view unit, std::string_view unitCum);

    // Written directly by the substance-side openers of the loading files.
    int32_t NUMCMPSOL = 0;
    std::vector<int32_t> CMPSOLLST;

  private:
    [[noreturn]] void indexError(const char* array);
    int32_t numSeg() const;
    int32_t numLay() const;
    // Reads the print switch of a property on its first print and writes the unit line.
    template <class Property>
    void readPrintSwitch(Property& p, std::string_view name, PrintSwitch& option,
                         std::string_view unit, std::string_view unitCum);
    // Label of a row: name, "_" and the compound name, cut to 32 characters.
    std::string rowLabel(std::string_view name, int32_t cmp);
    double printTime(double time, bool current) const;

    Modules& m_;
    int32_t NumCmp = 0;
    std::vector<std::string> NAME;
    bool listCreated_ = false;
    COMPOUNDPROPERTY molMas_;
    bool molMasFirst_ = true;
};

namespace store {
// True when 1 <= i <= n.
inline bool inBound(int32_t i, int32_t n) {
    return static_cast<uint32_t>(i) - 1u < static_cast<uint32_t>(n);
}
}  // namespace store

inline double COMPOUNDS::GETCOMPOUNDPROPERTY(COMPOUNDPROPERTY& p, int32_t cmp) {
    if (!p.created) CREATECOMPOUNDPROPERTY(p);
    if (!store::inBound(cmp, p.nc)) indexError("CMP");
    return p.CMP[cmp - 1];
}

inline double COMPOUNDS::GETWATERLAYERCOMPOUNDPROPERTY(WATERLAYERCOMPOUNDPROPERTY& p, int32_t seg,
                                                       int32_t cmp) {
    if (!p.created) CREATEWATERLAYERCOMPOUNDPROPERTY(p);
    if (!store::inBound(seg, p.ns) || !store::inBound(cmp, p.nc)) indexError("SEGCMP");
    return cells::column(p, cmp)[seg - 1];
}

inline double COMPOUNDS::GETSEDIMENTCOMPOUNDPROPERTY(SEDIMENTCOMPOUNDPROPERTY& p, int32_t lay,
                                                     int32_t cmp) {
    if (!p.created) CREATESEDIMENTCOMPOUNDPROPERTY(p);
    if (!store::inBound(lay, p.nl) || !store::inBound(cmp, p.nc)) indexError("LAYCMP");
    return p.LAYCMP[static_cast<std::size_t>(cmp - 1) * p.nl + (lay - 1)];
}

inline double COMPOUNDS::GETSEDIMENTWATLAYCOMPOUNDPROPERTY(SEDIMENTWATLAYCOMPOUNDPROPERTY& p,
                                                           int32_t lay, int32_t seg, int32_t cmp) {
    if (!p.created) CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(p);
    if (!store::inBound(lay, p.nl) || !store::inBound(seg, p.ns) || !store::inBound(cmp, p.nc))
        indexError("LAYSEGCMP");
    return cells::column(p, seg, cmp)[lay - 1];
}

inline double* COMPOUNDS::SEDIMENTWATLAYCOMPOUNDCOLUMN(SEDIMENTWATLAYCOMPOUNDPROPERTY& p,
                                                       int32_t seg, int32_t cmp) {
    if (!p.created) CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(p);
    if (!store::inBound(1, p.nl) || !store::inBound(seg, p.ns) || !store::inBound(cmp, p.nc))
        indexError("LAYSEGCMP");
    return cells::column(p, seg, cmp);
}

inline void COMPOUNDS::SETCOMPOUNDPROPERTY(COMPOUNDPROPERTY& p, int32_t cmp, double value) {
    if (!store::inBound(cmp, p.nc)) indexError("CMP");
    p.CMP[cmp - 1] = value;
}

inline void COMPOUNDS::SETWATERLAYERCOMPOUNDPROPERTY(WATERLAYERCOMPOUNDPROPERTY& p, int32_t seg,
                                                     int32_t cmp, double value) {
    if (!store::inBound(seg, p.ns) || !store::inBound(cmp, p.nc)) indexError("SEGCMP");
    cells::column(p, cmp)[seg - 1] = value;
}

inline void COMPOUNDS::SETSEDIMENTCOMPOUNDPROPERTY(SEDIMENTCOMPOUNDPROPERTY& p, int32_t lay,
                                                   int32_t cmp, double value) {
    if (!store::inBound(lay, p.nl) || !store::inBound(cmp, p.nc)) indexError("LAYCMP");
    p.LAYCMP[static_cast<std::size_t>(cmp - 1) * p.nl + (lay - 1)] = value;
}

inline void COMPOUNDS::SETSEDIMENTWATLAYCOMPOUNDPROPERTY(SEDIMENTWATLAYCOMPOUNDPROPERTY& p,
                                                         int32_t lay, int32_t seg, int32_t cmp,
                                                         double value) {
    if (!store::inBound(lay, p.nl) || !store::inBound(seg, p.ns) || !store::inBound(cmp, p.nc))
        indexError("LAYSEGCMP");
    cells::column(p, seg, cmp)[lay - 1] = value;
}

}  // namespace limnex
