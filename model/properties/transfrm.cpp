#include "properties/transfrm.h"

#include <cmath>

#include "properties/compound_io.h"
#include "properties/partitioning.h"
#include "properties/temperature.h"
#include "shell/fortran_format.h"
#include "shell/lmxtim.h"
#include "shell/packed_loops.h"
#include "shell/shell_io.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

double arrheniusFactor(double t, double tRef, double molEnt) {
    if (!(t > heat::ZeroCelsius)) return 0.0;
    return std::exp(-(molEnt / GasConstant) * (1.0 / t - 1.0 / tRef));
}

TRANSFORMATION::TRANSFORMATION(Modules& modules) : m_(modules) {}

// Half-life and reference temperature, then activation energy, of water ("Wat") or sediment
// ("Sed"): kelvin, the reference rate coefficient and J.mol-1 are kept.
void TRANSFORMATION::readRateInput(const std::string& medium, COMPOUNDPROPERTY& dt50,
                                   COMPOUNDPROPERTY& temRef, COMPOUNDPROPERTY& molEnt,
                                   COMPOUNDPROPERTY& refRate, COMPOUNDPROPERTY& rate) {
    COMPOUNDS& c = *m_.compounds;
    c.RDCOMPOUNDPROPERTY(dt50, "DT50" + medium + "Ref", "(d)", 0.01, 1.0e6);
    c.RDCOMPOUNDPROPERTY(temRef, "TemRefTra" + medium, "(C)", 5.0, 30.0);
    c.CREATECOMPOUNDPROPERTY(refRate);
    for (int32_t i = 1; i <= c.GETNUMCMP(); ++i) {
        c.SETCOMPOUNDPROPERTY(temRef, i, c.GETCOMPOUNDPROPERTY(temRef, i) + heat::ZeroCelsius);
        c.SETCOMPOUNDPROPERTY(refRate, i, rateCoefficientFromDT50(c.GETCOMPOUNDPROPERTY(dt50, i)));
    }
    c.RDCOMPOUNDPROPERTY(molEnt, "MolEntTra" + medium, "(kJ.mol-1)", 0.0, 200.0);
    for (int32_t i = 1; i <= c.GETNUMCMP(); ++i)
        c.SETCOMPOUNDPROPERTY(molEnt, i, c.GETCOMPOUNDPROPERTY(molEnt, i) * 1000.0);
    c.CREATECOMPOUNDPROPERTY(rate);
}

namespace {

// The extent of the water layer and of the sediment: none without the module.
int32_t segments(const Modules& m) {
    return m.waterLayer ? m.waterLayer->GETNUMSEG() : 0;
}
int32_t layers(const Modules& m) {
    return m.sediment ? m.sediment->GETNUMLAY() : 0;
}

// The rate of n cells from their contents: coefficient k times each.
LIMNEX_PACKED_LOOP
void scaledCells(int32_t n, double k, const double* __restrict content, double* __restrict rate) {
    for (int32_t i = 0; i < n; ++i) rate[i] = k * content[i];
}

// The formation of a daughter in n cells from its first parent's rates (a sum from zero) and
// from each later parent's.
void firstParentCells(int32_t n, double f, const double* __restrict parent,
                      double* __restrict formed) {
    for (int32_t i = 0; i < n; ++i) formed[i] = 0.0 + f * parent[i];
}
void laterParentCells(int32_t n, double f, const double* __restrict parent,
                      double* __restrict formed) {
    for (int32_t i = 0; i < n; ++i) formed[i] += f * parent[i];
}

}  // namespace

// ---- Rates in water ----

void TRANSFORMATION::readWaterInput() {
    COMPOUNDS& c = *m_.compounds;
    const int32_t numCmp = c.GETNUMCMP();
    traWatFirst_ = false;
    readRateInput("Wat", DT50WatRef, TemRefTraWat, MolEntTraWat, CofRatTraWatRef, CofRatTraWat);
    c.CREATEWATERLAYERCOMPOUNDPROPERTY(VmrTraWat);
    // Products formed in the treated upstream catchment (a water course fed upstream).
    if (io::callingProgram(m_) == CallingProgram::Zentro &&
        propio::optWaterSystemType(m_) == SystemKind::WaterCourse &&
        propio::optUpsInp(m_) == OptUpsInp::Yes) {
        upstreamMask_.assign(numCmp, false);
        for (int32_t i = 1; i <= numCmp; ++i) upstreamMask_[i - 1] = FRAPRTDAUWAT(1, i) > 0.0;
        c.RDCOMPOUNDPROPERTY(FraMetForUps, "FraMetForUps", "(-)", 0.0, 1.0, &upstreamMask_);
    }
}

// The coefficients follow the temperature once per shell step: the callers call this at its
// first water step.
void TRANSFORMATION::waterCoefficients() {
    COMPOUNDS& c = *m_.compounds;
    const double t = m_.temperature->TEMWAT();
    for (int32_t i = 1; i <= c.GETNUMCMP(); ++i) {
        const double f = arrheniusFactor(t, c.GETCOMPOUNDPROPERTY(TemRefTraWat, i),
                                         c.GETCOMPOUNDPROPERTY(MolEntTraWat, i));
        c.SETCOMPOUNDPROPERTY(CofRatTraWat, i, f * c.GETCOMPOUNDPROPERTY(CofRatTraWatRef, i));
    }
}

// The rate of every cell of the water layer from its total content (numSeg, numCmp >= 1).
void TRANSFORMATION::waterRates(int32_t numSeg, int32_t numCmp) {
    COMPOUNDS& c = *m_.compounds;
    // Writing the last cell checks the range of them all; the loop then works on the columns.
    c.SETWATERLAYERCOMPOUNDPROPERTY(VmrTraWat, numSeg, numCmp, 0.0);
    // Reading the last cell of the totals checks their range (and creates an empty store).
    m_.partitioning->CONSYSWATLAY(numSeg, numCmp);
    const WATERLAYERCOMPOUNDPROPERTY& totals = m_.partitioning->CONSYSWATLAYSTORE();
    for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
        scaledCells(numSeg, c.GETCOMPOUNDPROPERTY(CofRatTraWat, cmp), cells::column(totals, cmp),
                    cells::column(VmrTraWat, cmp));
    }
}

void TRANSFORMATION::UPDATEVMRTRAWAT() {
    if (traWatFirst_) {
        readWaterInput();
        return;
    }
    if (m_.timer->FLGFIRSTWATSTP) waterCoefficients();
    const int32_t numSeg = segments(m_);
    const int32_t numCmp = m_.compounds->GETNUMCMP();
    if (numSeg < 1 || numCmp < 1) return;
    waterRates(numSeg, numCmp);
}

// ---- Rates in the sediment ----

void TRANSFORMATION::UPDATEVMRTRASED() {
    // This calling program has no transformation in the sediment.
    if (io::callingProgram(m_) == CallingProgram::Marela) return;
    COMPOUNDS& c = *m_.compounds;
    const int32_t numCmp = c.GETNUMCMP();
    if (traSedFirst_) {
        traSedFirst_ = false;
        readRateInput("Sed", DT50SedRef, TemRefTraSed, MolEntTraSed, CofRatTraSedRef, CofRatTraSed);
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(VmrTraSed);
        return;
    }
    const int32_t numSeg = segments(m_);
    const int32_t numLay = layers(m_);
    if (m_.timer->FLGFIRSTWATSTP) {
        // Every layer has the water temperature, so one coefficient serves all layers: that
        // of the bottom layer.
        for (int32_t i = 1; i <= numCmp; ++i) {
            const double f = numSeg >= 1 && numLay >= 1
                                 ? arrheniusFactor(propio::temSed(m_, numLay),
                                                   c.GETCOMPOUNDPROPERTY(TemRefTraSed, i),
                                                   c.GETCOMPOUNDPROPERTY(MolEntTraSed, i))
                                 : 0.0;
            c.SETCOMPOUNDPROPERTY(CofRatTraSed, i, f * c.GETCOMPOUNDPROPERTY(CofRatTraSedRef, i));
        }
    }
    if (numLay < 1 || numSeg < 1 || numCmp < 1) return;
    SEDIMENTWATLAYCOMPOUNDPROPERTY& totals = m_.partitioning->CONSYSSEDSTORE();
    // Reading the last column checks the range of them all (and creates an empty store).
    c.SEDIMENTWATLAYCOMPOUNDCOLUMN(totals, numSeg, numCmp);
    c.SEDIMENTWATLAYCOMPOUNDCOLUMN(VmrTraSed, numSeg, numCmp);
    // The columns of one compound follow each other when the stores hold exactly numLay
    // layers: one loop then serves all its cells.
    const bool adjacent = totals.nl == numLay && VmrTraSed.nl == numLay;
    const int32_t runs = adjacent ? 1 : numSeg;
    const int32_t length = adjacent ? numSeg * numLay : numLay;
    for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
        const double k = c.GETCOMPOUNDPROPERTY(CofRatTraSed, cmp);
        for (int32_t seg = 1; seg <= runs; ++seg)
            scaledCells(length, k, cells::column(totals, seg, cmp),
                        cells::column(VmrTraSed, seg, cmp));
    }
}

// ---- Formation of daughters ----

void TRANSFORMATION::UPDATEVMRFORWAT() {
    COMPOUNDS& c = *m_.compounds;
    const int32_t numCmp = c.GETNUMCMP();
    if (forWatFirst_) {
        forWatFirst_ = false;
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(VmrForWat);
        fraPrtDauWat_.assign(static_cast<std::size_t>(numCmp) * numCmp, 0.0);
        RDFRAPRTDAUWAT(fraPrtDauWat_);
    }
    // The transformation rates first (the first call reads their input instead).
    const bool rates = !traWatFirst_;
    if (!rates)
        readWaterInput();
    else if (m_.timer->FLGFIRSTWATSTP)
        waterCoefficients();
    const int32_t numSeg = segments(m_);
    if (numSeg < 1 || numCmp < 1) return;
    // Reading and writing the last cell checks the range of them all (the rates write theirs).
    if (rates)
        waterRates(numSeg, numCmp);
    else
        c.GETWATERLAYERCOMPOUNDPROPERTY(VmrTraWat, numSeg, numCmp);
    c.SETWATERLAYERCOMPOUNDPROPERTY(VmrForWat, numSeg, numCmp, 0.0);
    // fraction() with its checks made once: a table of another size gives zeros. Each rate
    // sums its parents in turn from zero, a segment column at a time.
    const bool table = fraPrtDauWat_.size() >= static_cast<std::size_t>(numCmp) * numCmp;
    const double* fractions = fraPrtDauWat_.data();
    for (int32_t d = 1; d <= numCmp; ++d) {
        double* formed = cells::column(VmrForWat, d);
        for (int32_t p = 1; p <= numCmp; ++p) {
            const double f =
                table ? fractions[(p - 1) + static_cast<std::size_t>(d - 1) * numCmp] : 0.0;
            const double* parent = cells::column(VmrTraWat, p);
            // The sum starts from zero: 0 + the first term, then the others in turn.
            if (p == 1)
                firstParentCells(numSeg, f, parent, formed);
            else
                laterParentCells(numSeg, f, parent, formed);
        }
    }
}

void TRANSFORMATION::UPDATEVMRFORSED() {
    COMPOUNDS& c = *m_.compounds;
    const int32_t numCmp = c.GETNUMCMP();
    if (forSedFirst_) {
        forSedFirst_ = false;
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(VmrForSed);
        fraPrtDauSed_.assign(static_cast<std::size_t>(numCmp) * numCmp, 0.0);
        RDFRAPRTDAUSED(fraPrtDauSed_);
        UPDATEVMRTRASED();  // reads the sediment parameters
    }
    UPDATEVMRTRASED();
    if (numCmp == 1) return;
    const int32_t numLay = layers(m_);
    const int32_t numSeg = segments(m_);
    // Both stores hold every cell: each daughter's column sums its parents in turn from zero,
    // as the loop below does cell by cell.
    auto holds = [&](const SEDIMENTWATLAYCOMPOUNDPROPERTY& p) {
        return p.created && p.nl >= numLay && p.ns >= numSeg && p.nc >= numCmp;
    };
    if (numLay >= 1 && holds(VmrTraSed) && holds(VmrForSed)) {
        for (int32_t seg = 1; seg <= numSeg; ++seg) {
            for (int32_t d = 1; d <= numCmp; ++d) {
                double* formed = cells::column(VmrForSed, seg, d);
                for (int32_t p = 1; p <= numCmp; ++p) {
                    const double f = fraction(fraPrtDauSed_, p, d);
                    const double* parent = cells::column(VmrTraSed, seg, p);
                    if (p == 1)
                        firstParentCells(numLay, f, parent, formed);
                    else
                        laterParentCells(numLay, f, parent, formed);
                }
            }
        }
        return;
    }
    for (int32_t seg = 1; seg <= segments(m_); ++seg) {
        for (int32_t lay = 1; lay <= numLay; ++lay) {
            for (int32_t d = 1; d <= numCmp; ++d) {
                double rate = 0.0;
                for (int32_t p = 1; p <= numCmp; ++p)
                    rate += fraction(fraPrtDauSed_, p, d) * VMRTRASED(lay, seg, p);
                c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(VmrForSed, lay, seg, d, rate);
            }
        }
    }
}

// ---- Formation tables ----

void TRANSFORMATION::RDFRAPRTDAUWAT(std::vector<double>& fractions) {
    readFractions(fractions, "FraPrtDauWat");
}

void TRANSFORMATION::RDFRAPRTDAUSED(std::vector<double>& fractions) {
    readFractions(fractions, "FraPrtDauSed");
}

namespace {

// Format i2; a number that does not fit is written whole.
std::string rowNumber(int32_t i) {
    return FormatIntegerFit("i2", i);
}

}  // namespace

void TRANSFORMATION::readFractions(std::vector<double>& fractions, std::string_view table) {
    COMPOUNDS& c = *m_.compounds;
    const int32_t numCmp = c.GETNUMCMP();
    const std::string name(table);
    const std::string routine = "Rd" + name;
    fractions.resize(static_cast<std::size_t>(numCmp) * numCmp, 0.0);

    auto logLine = [&](int32_t p, int32_t d, double f) {
        io::writeLog(m_, TrimRight(c.CMPNAME(p)) + " -> " + FormatRealWidened("f6.2", f) + " " +
                             TrimRight(c.CMPNAME(d)));
    };
    auto findCompound = [&](const std::string& word) {
        for (int32_t i = 1; i <= numCmp; ++i)
            if (TrimRight(c.CMPNAME(i)) == word) return i;
        return 0;
    };

    io::writeLog(m_, io::dashes());
    io::getRecord(m_, name, 2, "(mol.mol-1)");
    const int32_t rows = io::countRecord(m_, name);
    io::getRecord(m_, name, 2, "(mol.mol-1)");
    io::writeLog(m_, "Transformation fractions on molar basis (mol.mol-1)");

    for (int32_t i = 1; i <= rows; ++i) {
        const std::optional<std::string> line = io::nextLine(m_);
        if (!line) {
            io::fatal(m_, routine, "Fatal while LOOKING for compound names in table " + name);
        }
        const std::vector<std::string> words = io::split(m_, *line);
        if (words.size() != 4) {
            io::fatal(m_, routine, "Number of columns should be 4 in table " + name,
                      "Example:", "0.71   C ->  MET-C");
        }
        const int32_t parent = findCompound(words[1]);
        if (parent == 0) {
            io::fatal(m_, routine, "Illegal compoundname found for parent in table " + name,
                      "Row number is " + rowNumber(i));
        }
        const int32_t daughter = findCompound(words[3]);
        if (daughter == 0) {
            io::fatal(m_, routine, "Illegal compoundname found for daughter in table " + name,
                      "Row number is " + rowNumber(i));
        }
        const std::vector<double> value = io::readRowNumbers(m_, routine, name, *line, 1);
        if (value.empty()) {
            io::fatal(m_, routine, "Illegal fraction found in table " + name,
                      "Row number is " + rowNumber(i));
        }
        io::checkLmxValue(m_, routine, lmxColumn(name, "Fraction"), value[0], *line);
        fractions[(parent - 1) + static_cast<std::size_t>(daughter - 1) * numCmp] = value[0];
        logLine(parent, daughter, value[0]);
        if (parent == daughter && io::NOTEQUAL(value[0], 0.0)) {
            io::fatal(m_, routine, "Diagonal of transformation table must be zero");
        }
    }

    io::writeLog(m_, io::dashes());
    io::writeLog(m_, "Transformation fractions on mass basis (g.g-1)");
    for (int32_t p = 1; p <= numCmp; ++p) {
        for (int32_t d = 1; d <= numCmp; ++d) {
            double& f = fractions[(p - 1) + static_cast<std::size_t>(d - 1) * numCmp];
            f = massFraction(f, c.MOLMAS(d), c.MOLMAS(p));
            if (p != d && io::NOTEQUAL(f, 0.0)) logLine(p, d, f);
        }
    }
}

double TRANSFORMATION::fraction(const std::vector<double>& fractions, int32_t parent,
                                int32_t daughter) const {
    const int32_t n = m_.compounds->GETNUMCMP();
    if (parent < 1 || daughter < 1 || parent > n || daughter > n ||
        fractions.size() < static_cast<std::size_t>(n) * n)
        return 0.0;
    return fractions[(parent - 1) + static_cast<std::size_t>(daughter - 1) * n];
}

double TRANSFORMATION::FRAPRTDAUWAT(int32_t parent, int32_t daughter) const {
    return fraction(fraPrtDauWat_, parent, daughter);
}
double TRANSFORMATION::FRAPRTDAUSED(int32_t parent, int32_t daughter) const {
    return fraction(fraPrtDauSed_, parent, daughter);
}

// ---- Accessors ----

double TRANSFORMATION::VMRTRAWAT(int32_t seg, int32_t cmp) {
    return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(VmrTraWat, seg, cmp);
}
double TRANSFORMATION::VMRFORWAT(int32_t seg, int32_t cmp) {
    return m_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(VmrForWat, seg, cmp);
}
double TRANSFORMATION::VMRTRASED(int32_t lay, int32_t seg, int32_t cmp) {
    return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(VmrTraSed, lay, seg, cmp);
}
double TRANSFORMATION::VMRFORSED(int32_t lay, int32_t seg, int32_t cmp) {
    return m_.compounds->GETSEDIMENTWATLAYCOMPOUNDPROPERTY(VmrForSed, lay, seg, cmp);
}
double TRANSFORMATION::COFRATTRAWAT(int32_t cmp) {
    return m_.compounds->GETCOMPOUNDPROPERTY(CofRatTraWat, cmp);
}
double TRANSFORMATION::COFRATTRASED(int32_t cmp) {
    return m_.compounds->GETCOMPOUNDPROPERTY(CofRatTraSed, cmp);
}
double TRANSFORMATION::DT50WATREF(int32_t cmp) {
    return m_.compounds->GETCOMPOUNDPROPERTY(DT50WatRef, cmp);
}
double TRANSFORMATION::DT50SEDREF(int32_t cmp) {
    return m_.compounds->GETCOMPOUNDPROPERTY(DT50SedRef, cmp);
}
double TRANSFORMATION::TEMREFTRAWAT(int32_t cmp) {
    return m_.compounds->GETCOMPOUNDPROPERTY(TemRefTraWat, cmp);
}
double TRANSFORMATION::TEMREFTRASED(int32_t cmp) {
    return m_.compounds->GETCOMPOUNDPROPERTY(TemRefTraSed, cmp);
}
double TRANSFORMATION::FRAMETFORUPS(int32_t cmp) {
    return m_.compounds->GETCOMPOUNDPROPERTY(FraMetForUps, cmp);
}

}  // namespace limnex
