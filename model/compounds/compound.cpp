/*
 * Holds the compound names of a run, reads input values keyed by those names, and sizes,
 * zero-fills and empties the property stores. GETCOMPOUNDLIST has to run first, because a store
 * copies NumCmp, and the segment and layer counts where it has them, at the moment it is created.
 * Those copies, not the current counts, bound later access to the store. Creating a store again
 * wipes its values and takes the counts afresh.
 */
#include "compounds/compound.h"

#include "shell/fortran_format.h"
#include "shell/shell_io.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

COMPOUNDS::COMPOUNDS(Modules& modules) : m_(modules) {}

// ---- Compound list ----

void COMPOUNDS::GETCOMPOUNDLIST() {
    io::writeLog(m_, io::dashes());
    io::getRecord(m_, "compounds", 2);
    const int32_t count = io::countRecord(m_, "compounds");
    // The count has gone through the table, so it is looked up again for the loop below to start
    // at its first row.
    io::getRecord(m_, "compounds", 2);
    if (count > MaxNumCmp) {
        io::fatal(m_, "GetCompoundList",
                  "Number of compounds in table compounds must be <= " + std::to_string(MaxNumCmp));
    }
    NumCmp = count;
    CREATECOMPOUND();
    for (int32_t i = 1; i <= NumCmp; ++i) {
        std::optional<std::string> line = io::nextLine(m_);
        if (!line) {
            io::fatal(m_, "GetCompoundList", "Fatal while reading compounds table",
                      "The error occurred near line " + FormatIntegerFit("i2", i));
        }
        // The whole line is the name, blanks and further words included, cut to 32; trailing
        // tabs are padding as trailing blanks are.
        NAME[i - 1] = text::fixed(TrimRightBlanksAndTabs(*line), 32);
        io::writeLog(m_, "Compound " + FormatInteger("i3", i) + " " + NAME[i - 1]);
    }
}

std::string COMPOUNDS::CMPNAME(int32_t i) {
    // The bound is the length of NAME, so before the list is created every index stops the run.
    if (i < 1 || i > static_cast<int32_t>(NAME.size())) indexError("NAME");
    return NAME[i - 1];
}

// NumCmp must be set beforehand; the names stay blank until GETCOMPOUNDLIST fills them.
void COMPOUNDS::CREATECOMPOUND() {
    NAME.assign(NumCmp > 0 ? NumCmp : 0, std::string(32, ' '));
    listCreated_ = true;
}

void COMPOUNDS::DESTROYCOMPOUND() {
    if (!listCreated_) return;
    NAME.clear();
    listCreated_ = false;
    NumCmp = 0;
}

// The masses are read once, on the first call, for the compounds known at that moment, so the list
// must be complete by then.
double COMPOUNDS::MOLMAS(int32_t i) {
    if (molMasFirst_) {
        molMasFirst_ = false;
        RDCOMPOUNDPROPERTY(molMas_, "MolMas", "(g.mol-1)", 1.0, 10000.0);
    }
    return GETCOMPOUNDPROPERTY(molMas_, i);
}

void COMPOUNDS::RDCOMPOUNDPROPERTY(COMPOUNDPROPERTY& p, std::string_view name,
                                   std::optional<std::string_view> unit,
                                   std::optional<double> minimum, std::optional<double> maximum,
                                   const std::vector<bool>* mask) {
    // Creating the store here zeroes it, so a compound the mask leaves out ends up with 0.
    CREATECOMPOUNDPROPERTY(p);
    io::writeLog(m_, io::dashes());
    for (int32_t i = 1; i <= NumCmp; ++i) {
        if (mask) {
            if (i > static_cast<int32_t>(mask->size())) indexError("MASK");
            if (!(*mask)[i - 1]) continue;
        }
        // With the name "MolMas" the prefix "MolMas_" takes 7 of the 32 characters, leaving 25 for
        // the compound name.
        const std::string keyword = text::cut(TrimRight(name) + "_" + TrimRight(CMPNAME(i)), 32);
        p.CMP[i - 1] = io::rdFloat(m_, keyword, unit, minimum, maximum);
    }
}

// ---- Property store ----

int32_t COMPOUNDS::numSeg() const {
    // A run without a water layer counts 0 segments, which gives an empty store instead of a null
    // access.
    return m_.waterLayer ? std::max(0, m_.waterLayer->GETNUMSEG()) : 0;
}
int32_t COMPOUNDS::numLay() const {
    return m_.sediment ? std::max(0, m_.sediment->GETNUMLAY()) : 0;
}

void COMPOUNDS::indexError(const char* array) {
    io::fatal(m_, "COMPOUNDS", std::string("Index out of bounds for array ") + array);
}

void COMPOUNDS::CREATECOMPOUNDPROPERTY(COMPOUNDPROPERTY& p) {
    p.nc = std::max(0, NumCmp);
    p.CMP.assign(p.nc, 0.0);
    p.created = true;
    // Makes the next print read the switch again.
    p.printSwitchRead = false;
}

void COMPOUNDS::CREATEWATERLAYERCOMPOUNDPROPERTY(WATERLAYERCOMPOUNDPROPERTY& p) {
    p.ns = numSeg();
    p.nc = std::max(0, NumCmp);
    p.SEGCMP.assign(static_cast<std::size_t>(p.ns) * p.nc, 0.0);
    p.created = true;
    p.printSwitchRead = false;
}

void COMPOUNDS::CREATESEDIMENTCOMPOUNDPROPERTY(SEDIMENTCOMPOUNDPROPERTY& p) {
    p.nl = numLay();
    p.nc = std::max(0, NumCmp);
    p.LAYCMP.assign(static_cast<std::size_t>(p.nl) * p.nc, 0.0);
    p.created = true;
    p.printSwitchRead = false;
}

void COMPOUNDS::CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(SEDIMENTWATLAYCOMPOUNDPROPERTY& p) {
    p.nl = numLay();
    p.ns = numSeg();
    p.nc = std::max(0, NumCmp);
    // Layers vary fastest, then segments, then compounds: with nl = 3 and ns = 2, layer 2 of
    // segment 2 of compound 1 is element 1 + 1 * 3 = 4.
    p.LAYSEGCMP.assign(static_cast<std::size_t>(p.nl) * p.ns * p.nc, 0.0);
    p.created = true;
    p.printSwitchRead = false;
}

void COMPOUNDS::DESTROYCOMPOUNDPROPERTY(COMPOUNDPROPERTY& p) {
    if (!p.created) return;
    p.CMP.clear();
    p.nc = 0;
    p.created = false;
}

void COMPOUNDS::DESTROYWATERLAYERCOMPOUNDPROPERTY(WATERLAYERCOMPOUNDPROPERTY& p) {
    if (!p.created) return;
    p.SEGCMP.clear();
    p.ns = p.nc = 0;
    p.created = false;
}

void COMPOUNDS::DESTROYSEDIMENTCOMPOUNDPROPERTY(SEDIMENTCOMPOUNDPROPERTY& p) {
    if (!p.created) return;
    p.LAYCMP.clear();
    p.nl = p.nc = 0;
    p.created = false;
}

void COMPOUNDS::DESTROYSEDIMENTWATLAYCOMPOUNDPROPERTY(SEDIMENTWATLAYCOMPOUNDPROPERTY& p) {
    if (!p.created) return;
    p.LAYSEGCMP.clear();
    p.nl = p.ns = p.nc = 0;
    p.created = false;
}

}  // namespace limnex
