#include "properties/partitioning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "properties/compound_io.h"
#include "properties/sysconc.h"
#include "shell/packed_loops.h"
#include "shell/shell_io.h"

namespace limnex {

double freundlichCoefficient(double k0, double exponent, double c, double conLiqRef,
                             double limitFactor) {
    if (io::EQUAL(exponent, 1.0)) return k0;
    // At or below the limit (zero and negative concentrations too) no power is evaluated.
    if (c > PARTITIONING::CONLIQFREMIN()) return k0 * std::pow(c / conLiqRef, exponent - 1.0);
    return k0 * limitFactor;
}

PARTITIONING::PARTITIONING(Modules& modules) : m_(modules) {}

// ---- Input ----

double PARTITIONING::parameter(Parameter& par, int32_t cmp, const char* name, const char* unit,
                               double minimum, double maximum, double conversion) {
    COMPOUNDS& c = *m_.compounds;
    if (!par.read) {
        par.read = true;
        c.RDCOMPOUNDPROPERTY(par.p, name, unit, minimum, maximum);
        if (conversion != 1.0) {
            for (int32_t i = 1; i <= c.GETNUMCMP(); ++i)
                c.SETCOMPOUNDPROPERTY(par.p, i, c.GETCOMPOUNDPROPERTY(par.p, i) * conversion);
        }
    }
    return c.GETCOMPOUNDPROPERTY(par.p, cmp);
}

// L.kg-1 to m3.g-1.
double PARTITIONING::KOMSUSSOL(int32_t cmp) {
    return parameter(komSusSol_, cmp, "KomSusSol", "(L.kg-1)", 0.0, 1.0e7, 1.0e-6);
}
double PARTITIONING::readExpFreSusSol(int32_t cmp) {
    return parameter(expFreSusSol_, cmp, "ExpFreSusSol", "(-)", 0.1, 1.5, 1.0);
}
double PARTITIONING::CONLIQREFSUSSOL(int32_t cmp) {
    return parameter(conLiqRefSusSol_, cmp, "ConLiqRefSusSol", "(mg.L-1)", 1.0e-6, 100.0, 1.0);
}
double PARTITIONING::readCofSorMph(int32_t cmp) {
    return parameter(cofSorMph_, cmp, "CofSorMph", "(L.kg-1)", 0.0, 1.0e7, 1.0e-6);
}
double PARTITIONING::KOMSED(int32_t cmp) {
    return parameter(komSed_, cmp, "KomSed", "(L.kg-1)", 0.0, 1.0e7, 1.0e-6);
}
double PARTITIONING::EXPFRESED(int32_t cmp) {
    return parameter(expFreSed_, cmp, "ExpFreSed", "(-)", 0.1, 1.5, 1.0);
}
double PARTITIONING::CONLIQREFSED(int32_t cmp) {
    return parameter(conLiqRefSed_, cmp, "ConLiqRefSed", "(mg.L-1)", 1.0e-6, 100.0, 1.0);
}

double PARTITIONING::CONSYSWATINP() {
    if (!conSysWatInp_) {
        conSysWatInp_ =
            propio::rdWaterSystemProperty(m_, "ConSysWatIni", "(g.m-3)", 0.0, std::nullopt);
    }
    return *conSysWatInp_;
}

// ---- Freundlich coefficients ----

const std::vector<double>& PARTITIONING::limitFactors(bool sediment) {
    std::vector<double>& factors = sediment ? limitSed_ : limitSusSol_;
    const int32_t numCmp = m_.compounds->GETNUMCMP();
    if (static_cast<int32_t>(factors.size()) != numCmp) {
        factors.resize(numCmp);
        for (int32_t i = 1; i <= numCmp; ++i) {
            const double cref = sediment ? CONLIQREFSED(i) : CONLIQREFSUSSOL(i);
            const double n = sediment ? EXPFRESED(i) : EXPFRESUSSOL(i);
            factors[i - 1] = std::pow(CONLIQFREMIN() / cref, n - 1.0);
        }
    }
    return factors;
}

double PARTITIONING::COFFRESUSSOL(int32_t seg, int32_t cmp) {
    const double c = m_.systemConcentration->CONLIQWATLAY(seg, cmp);
    double k = 0.0;
    suspendedCoefficients(cmp, seg, &c, 1, &k);
    return k;
}

double PARTITIONING::COFFRESUSSOLOLD(int32_t seg, int32_t cmp) {
    const double k0 = propio::cntOmSusSol(m_) * KOMSUSSOL(cmp);
    return freundlichCoefficient(k0, EXPFRESUSSOL(cmp),
                                 m_.systemConcentration->CONLIQWATLAYOLD(seg, cmp),
                                 CONLIQREFSUSSOL(cmp), limitFactors(false)[cmp - 1]);
}

double PARTITIONING::COFFRESED(int32_t lay, int32_t seg, int32_t cmp) {
    const double c = m_.systemConcentration->CONLIQSED(lay, seg, cmp);
    double k = 0.0;
    sedimentCoefficients(cmp, seg, lay, &c, 1, &k);
    return k;
}

double PARTITIONING::COFFRESEDOLD(int32_t lay, int32_t seg, int32_t cmp) {
    const double k0 = propio::cntOm(m_, lay) * KOMSED(cmp);
    return freundlichCoefficient(k0, EXPFRESED(cmp),
                                 m_.systemConcentration->CONLIQSEDOLD(lay, seg, cmp),
                                 CONLIQREFSED(cmp), limitFactors(true)[cmp - 1]);
}

void PARTITIONING::COFFRESUSSOLCELLS(int32_t cmp, const double* conc, int32_t n, double* out) {
    suspendedCoefficients(cmp, 1, conc, n, out);
}

// The coefficients of segments seg..seg + n - 1, as freundlichCoefficient. A water step
// evaluates a segment at the concentration the step before ended with twice (the sorbed
// content at its end, the first pass of the next step), so the power of the last
// concentration of every segment is kept: the result is the same to the bit, without the pow.
void PARTITIONING::suspendedCoefficients(int32_t cmp, int32_t seg, const double* conc, int32_t n,
                                         double* out) {
    // Once a compound's input is read and its cells are sized, both are found directly.
    const std::size_t numCmp = static_cast<std::size_t>(m_.compounds->GETNUMCMP());
    const std::size_t reach = static_cast<std::size_t>(seg - 1 + n);
    const bool known = susSorption_.size() == numCmp && susSorption_[cmp - 1].known &&
                       reach <= susNumSeg_ && susPowerConc_.size() == numCmp * susNumSeg_;
    const SuspendedSorption& s = known ? susSorption_[cmp - 1] : suspendedSorption(cmp);
    if (s.linear) {
        for (int32_t k = 0; k < n; ++k) out[k] = s.k0;
        return;
    }
    const std::size_t first =
        known ? static_cast<std::size_t>(cmp - 1) * susNumSeg_ + static_cast<std::size_t>(seg - 1)
              : suspendedCell(seg, cmp, n);
    double* lastConc = susPowerConc_.data() + first;
    double* lastPower = susPower_.data() + first;
    for (int32_t k = 0; k < n; ++k) {
        const double c = conc[k];
        // At or below the limit (zero and negative concentrations too) no power is evaluated.
        if (!(c > CONLIQFREMIN())) {
            out[k] = s.k0 * s.limit;
            continue;
        }
        if (!(lastConc[k] == c)) {
            lastConc[k] = c;
            lastPower[k] = std::pow(c / s.ref, s.exponent - 1.0);
        }
        out[k] = s.k0 * lastPower[k];
    }
}

// The input is read on the first use of each compound, in the order in which
// freundlichCoefficient's arguments were read per call; it stays for the run.
const PARTITIONING::SuspendedSorption& PARTITIONING::suspendedSorption(int32_t cmp) {
    const std::size_t numCmp = static_cast<std::size_t>(m_.compounds->GETNUMCMP());
    if (susSorption_.size() != numCmp) susSorption_.assign(numCmp, SuspendedSorption{});
    SuspendedSorption& s = susSorption_[cmp - 1];
    if (!s.known) {
        s.k0 = propio::cntOmSusSol(m_) * KOMSUSSOL(cmp);
        s.exponent = EXPFRESUSSOL(cmp);
        s.ref = CONLIQREFSUSSOL(cmp);
        s.limit = limitFactors(false)[cmp - 1];
        s.linear = io::EQUAL(s.exponent, 1.0);
        s.known = true;
    }
    return s;
}

// Position of segment seg of compound cmp in the remembered powers, which hold at least the
// segments seg..seg + n - 1 (and every segment of the water body).
std::size_t PARTITIONING::suspendedCell(int32_t seg, int32_t cmp, int32_t n) {
    const std::size_t numCmp = static_cast<std::size_t>(m_.compounds->GETNUMCMP());
    const std::size_t reach = static_cast<std::size_t>(seg - 1 + n);
    if (reach > susNumSeg_ || susPowerConc_.size() != numCmp * susNumSeg_) {
        susNumSeg_ = std::max({reach, susNumSeg_, static_cast<std::size_t>(propio::numSeg(m_))});
        // No concentration equals NaN, so every segment is evaluated on its first use.
        susPowerConc_.assign(numCmp * susNumSeg_, std::numeric_limits<double>::quiet_NaN());
        susPower_.assign(numCmp * susNumSeg_, 0.0);
    }
    return static_cast<std::size_t>(cmp - 1) * susNumSeg_ + static_cast<std::size_t>(seg - 1);
}

void PARTITIONING::COFFRESEDCELLS(int32_t cmp, const double* conc, int32_t n, double* out) {
    organicMatter(n);
    const double kom = KOMSED(cmp);
    const double exponent = EXPFRESED(cmp);
    const double cref = CONLIQREFSED(cmp);
    const double limit = limitFactors(true)[cmp - 1];
    for (int32_t k = 0; k < n; ++k)
        out[k] = freundlichCoefficient(cntOmLayers_[k] * kom, exponent, conc[k], cref, limit);
}

void PARTITIONING::COFFRESEDCOLUMN(int32_t cmp, int32_t seg, const double* conc, int32_t n,
                                   double* out) {
    sedimentCoefficients(cmp, seg, 1, conc, n, out);
}

namespace {

// The coefficients of n cells whose power is known: a cell at or below the limit has the
// limit factor, any other the power of its last evaluation. The result is whether every cell
// was one of these, i.e. whether the concentration of every cell above the limit is that of
// its last evaluation. The flags are doubles so that the loops vectorise.
LIMNEX_PACKED_LOOP
bool knownCoefficients(int32_t n, const double* __restrict conc, const double* __restrict k0,
                       const double* __restrict lastConc, const double* __restrict lastPower,
                       double limitFactor, double* __restrict out) {
    const double limit = PARTITIONING::CONLIQFREMIN();
    double moved = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        const double c = conc[k], last = lastConc[k], power = lastPower[k];
        const bool atLimit = !(c > limit);
        moved = atLimit | (last == c) ? moved : 1.0;
        out[k] = k0[k] * (atLimit ? limitFactor : power);
    }
    return moved == 0.0;
}

// Whether every cell above the limit is at the concentration of its last evaluation, and
// none above ModerateConcentration.
LIMNEX_PACKED_LOOP
bool cellsKnown(int32_t n, const double* __restrict conc, const double* __restrict lastConc,
                double moderate) {
    const double limit = PARTITIONING::CONLIQFREMIN();
    double moved = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        const double c = conc[k];
        moved = (!(c > limit) | (lastConc[k] == c)) & !(c > moderate) ? moved : 1.0;
    }
    return moved == 0.0;
}

// (c / cref)^(N - 1) of one cell. A concentration moves little between evaluations: close to
// the concentration a of the cell's last pow (|c / a - 1| <= SeriesReach) the power is that
// of a times the binomial series of (1 + x)^(N - 1), x = c / a - 1. For exponents N of 0.1 to
// 1.5 the terms beyond x^5 stay below 1e-18, so the result agrees with pow to rounding,
// without its cost. x is not a number before the cell's first pow.
// The coefficients of every cell by that series about its anchor, kept as the power of the
// cell's last evaluation; the result is whether a cell above the limit lies out of the
// series' reach (or has no anchor yet), marked 1 in far for a pow. A cell whose concentration
// is that of its last evaluation gets the power it had: the anchor has not moved since, so the
// series gives it to the bit. A cell at or below the limit has the limit factor and no
// concentration of its own: no later concentration above the limit finds its power.
LIMNEX_PACKED_LOOP LIMNEX_NO_COPY_CALLS bool seriesCoefficients(
    int32_t n, const double* __restrict conc, const double* __restrict k0,
    double* __restrict lastConc, double* __restrict lastPower, const double* __restrict anchorConc,
    const double* __restrict anchorPower, const double* __restrict series, double reach,
    double limitFactor, double* __restrict far, double* __restrict out) {
    const double limit = PARTITIONING::CONLIQFREMIN();
    const double b0 = series[0], b1 = series[1], b2 = series[2], b3 = series[3], b4 = series[4];
    double anyFar = 0.0;
    for (int32_t k = 0; k < n; ++k) {
        const double c = conc[k];
        const double x = (c - anchorConc[k]) / anchorConc[k];
        const double near =
            anchorPower[k] *
            (1.0 + b0 * x * (1.0 + b1 * x * (1.0 + b2 * x * (1.0 + b3 * x * (1.0 + b4 * x)))));
        const bool above = c > limit;
        lastConc[k] = c;
        lastPower[k] = near;
        out[k] = k0[k] * (above ? near : limitFactor);
        const double outOfReach = std::abs(x) <= reach ? 0.0 : 1.0;
        far[k] = above ? outOfReach : 0.0;
        anyFar = far[k] != 0.0 ? 1.0 : anyFar;
    }
    return anyFar != 0.0;
}

}  // namespace

// The non-linear coefficients of layers lay..lay + n - 1 of one column, as
// freundlichCoefficient. A column is evaluated at the same concentrations up to three times
// per sediment step (numerical dispersion, first pass of the scheme, sorbed content), so the
// power of the last concentration of every cell is kept: the result is the same to the bit,
// without the pow.
void PARTITIONING::sedimentCoefficients(int32_t cmp, int32_t seg, int32_t lay, const double* conc,
                                        int32_t n, double* out) {
    // After the first calls the sorption and the cells are found without a call.
    const std::size_t reach = static_cast<std::size_t>(lay - 1 + n);
    const std::size_t index = static_cast<std::size_t>(cmp - 1);
    const bool known = index < sedSorption_.size() &&
                       static_cast<int32_t>(sedSorption_.size()) == m_.compounds->GETNUMCMP() &&
                       sedSorption_[index].k0.size() >= reach;
    const SedimentSorption& s = known ? sedSorption_[index] : sedimentColumn(cmp, lay - 1 + n);
    const double* k0 = s.k0.data() + (lay - 1);
    if (s.linear) {
        for (int32_t k = 0; k < n; ++k) out[k] = k0[k];
        return;
    }
    const std::size_t first =
        sedPowerConc_.empty() ? sedimentCell(lay, seg, cmp) : sedimentIndex(lay, seg, cmp);
    sedimentCells(s, first, k0, conc, n, out);
}

void PARTITIONING::COFFRESEDCOMPOUND(int32_t cmp, const double* conc, double* out) {
    COFFRESEDCOLUMNS(cmp, 1, propio::numSeg(m_), conc, out);
}

void PARTITIONING::COFFRESEDCOLUMNS(int32_t cmp, int32_t seg, int32_t count, const double* conc,
                                    double* out) {
    // After the first call of a Freundlich compound its sorption, the K0 of every cell and the
    // cells' powers are in place: the passes of a step find them without a call.
    const std::size_t index = static_cast<std::size_t>(cmp - 1);
    if (count >= 1 && !sedPowerConc_.empty() && index < sedSorption_.size() &&
        static_cast<int32_t>(sedSorption_.size()) == m_.compounds->GETNUMCMP()) {
        const SedimentSorption& s = sedSorption_[index];
        if (!s.linear && !s.k0Cells.empty() && s.k0Cells.size() == sedNumLay_ * sedNumSeg_) {
            sedimentCells(s, sedimentIndex(1, seg, cmp),
                          s.k0Cells.data() + static_cast<std::size_t>(seg - 1) * sedNumLay_, conc,
                          count * static_cast<int32_t>(sedNumLay_), out);
            return;
        }
    }
    const int32_t numLay = propio::numLay(m_);
    const int32_t numSeg = propio::numSeg(m_);
    if (numLay < 1 || numSeg < 1 || count < 1) return;
    const int32_t cells = numLay * numSeg;
    sedimentColumn(cmp, numLay);
    SedimentSorption& s = sedSorption_[cmp - 1];
    // K0 of the layers repeated for every segment, made on first use.
    if (static_cast<int32_t>(s.k0Cells.size()) != cells) {
        s.k0Cells.resize(cells);
        for (int32_t k = 0; k < cells; ++k) s.k0Cells[k] = s.k0[k % numLay];
    }
    const double* k0 = s.k0Cells.data() + static_cast<std::size_t>(seg - 1) * numLay;
    const int32_t n = count * numLay;
    if (s.linear) {
        for (int32_t k = 0; k < n; ++k) out[k] = k0[k];
        return;
    }
    sedimentCells(s, sedimentCell(1, seg, cmp), k0, conc, n, out);
}

// The coefficients of n cells from cell first of the stores on, K0 in k0. Whether the cells
// are evaluated together or a column at a time, every cell gets the same bits and keeps the
// same powers: a cell at the concentration of its last evaluation gets the power it had
// either way.
void PARTITIONING::sedimentCells(const SedimentSorption& s, std::size_t first, const double* k0,
                                 const double* conc, int32_t n, double* out) {
    double* lastConc = sedPowerConc_.data() + first;
    double* lastPower = sedPower_.data() + first;
    // A column's first pass of a step has only cells at the concentration of their last
    // evaluation; a later pass has none, which the first cell shows.
    if ((!(conc[0] > CONLIQFREMIN()) || lastConc[0] == conc[0]) &&
        knownCoefficients(n, conc, k0, lastConc, lastPower, s.limit, out))
        return;
    // Some moved: the series about every anchor at once, then pow where it does not hold.
    if (static_cast<int32_t>(sedFar_.size()) < n) sedFar_.resize(n);
    double* anchorConc = sedAnchorConc_.data() + first;
    double* anchorPower = sedAnchorPower_.data() + first;
    double* far = sedFar_.data();
    if (!seriesCoefficients(n, conc, k0, lastConc, lastPower, anchorConc, anchorPower, s.series,
                            SeriesReach, s.limit, far, out))
        return;
    // The marks are 0 or 1: four cells at a time are passed over where their sum is 0.
    int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        if ((far[k] + far[k + 1]) + (far[k + 2] + far[k + 3]) == 0.0) continue;
        for (int32_t j = k; j < k + 4; ++j) {
            if (far[j] == 0.0) continue;
            lastPower[j] = anchoredPow(s, anchorConc[j], anchorPower[j], conc[j]);
            out[j] = k0[j] * lastPower[j];
        }
    }
    for (; k < n; ++k) {
        if (far[k] == 0.0) continue;
        lastPower[k] = anchoredPow(s, anchorConc[k], anchorPower[k], conc[k]);
        out[k] = k0[k] * lastPower[k];
    }
}

bool PARTITIONING::SEDIMENTCOLUMNKNOWN(int32_t cmp, int32_t seg, const double* conc, int32_t n) {
    // The sorption and the cells are looked up as sedimentCoefficients looks them up.
    const std::size_t reach = static_cast<std::size_t>(n);
    const std::size_t index = static_cast<std::size_t>(cmp - 1);
    const bool known = index < sedSorption_.size() &&
                       static_cast<int32_t>(sedSorption_.size()) == m_.compounds->GETNUMCMP() &&
                       sedSorption_[index].k0.size() >= reach;
    const SedimentSorption& s = known ? sedSorption_[index] : sedimentColumn(cmp, n);
    if (s.linear) return true;
    const std::size_t first =
        sedPowerConc_.empty() ? sedimentCell(1, seg, cmp) : sedimentIndex(1, seg, cmp);
    return cellsKnown(n, conc, sedPowerConc_.data() + first, ModerateConcentration);
}

bool PARTITIONING::SEDIMENTCOMPOUNDKNOWN(int32_t cmp, const double* conc) {
    const int32_t numLay = propio::numLay(m_);
    const int32_t numSeg = propio::numSeg(m_);
    if (numLay < 1 || numSeg < 1) return true;
    if (sedimentColumn(cmp, numLay).linear) return true;
    const std::size_t first = sedimentCell(1, 1, cmp);  // sizes the stores on first use
    return cellsKnown(numLay * numSeg, conc, sedPowerConc_.data() + first, ModerateConcentration);
}

const std::vector<double>& PARTITIONING::organicMatter(int32_t n) {
    if (static_cast<int32_t>(cntOmLayers_.size()) < n) {
        cntOmLayers_.resize(n);
        for (int32_t lay = 1; lay <= n; ++lay) cntOmLayers_[lay - 1] = propio::cntOm(m_, lay);
    }
    return cntOmLayers_;
}

const PARTITIONING::SedimentSorption& PARTITIONING::sedimentColumn(int32_t cmp, int32_t n) {
    if (static_cast<int32_t>(sedSorption_.size()) == m_.compounds->GETNUMCMP()) {
        const SedimentSorption& s = sedSorption_[cmp - 1];
        if (static_cast<int32_t>(s.k0.size()) >= n) return s;
    }
    // First use, in the order in which the inputs are first read.
    organicMatter(n);
    const double kom = KOMSED(cmp);
    sedimentLinear(cmp);
    SedimentSorption& s = sedSorption_[cmp - 1];
    s.k0.resize(cntOmLayers_.size());
    for (std::size_t k = 0; k < s.k0.size(); ++k) s.k0[k] = cntOmLayers_[k] * kom;
    return s;
}

bool PARTITIONING::sedimentLinear(int32_t cmp) {
    const int32_t numCmp = m_.compounds->GETNUMCMP();
    if (static_cast<int32_t>(sedSorption_.size()) != numCmp) {
        sedSorption_.resize(numCmp);
        for (int32_t i = 1; i <= numCmp; ++i) {
            SedimentSorption& s = sedSorption_[i - 1];
            s.exponent = EXPFRESED(i);
            s.power = s.exponent - 1.0;
            s.ref = CONLIQREFSED(i);
            s.limit = limitFactors(true)[i - 1];
            s.linear = io::EQUAL(s.exponent, 1.0);
            // Ratios of successive binomial coefficients of the power: (m - j) / (j + 1).
            for (int j = 0; j < 5; ++j) s.series[j] = (s.power - j) / (j + 1.0);
            s.k0.clear();
            s.k0Cells.clear();
        }
    }
    return sedSorption_[cmp - 1].linear;
}

std::size_t PARTITIONING::sedimentCell(int32_t lay, int32_t seg, int32_t cmp) {
    if (sedPowerConc_.empty()) {
        sedNumLay_ = propio::numLay(m_);
        sedNumSeg_ = propio::numSeg(m_);
        const std::size_t cells = sedNumLay_ * sedNumSeg_ * m_.compounds->GETNUMCMP();
        // No concentration equals NaN, so every cell is evaluated on its first use.
        sedPowerConc_.assign(cells, std::numeric_limits<double>::quiet_NaN());
        sedPower_.assign(cells, 0.0);
        sedAnchorConc_.assign(cells, std::numeric_limits<double>::quiet_NaN());
        sedAnchorPower_.assign(cells, 0.0);
    }
    return sedimentIndex(lay, seg, cmp);
}

// pow, which becomes the cell's new anchor.
double PARTITIONING::anchoredPow(const SedimentSorption& s, double& anchorConc, double& anchorPower,
                                 double c) {
    const double power = std::pow(c / s.ref, s.power);
    anchorConc = c;
    anchorPower = power;
    return power;
}

// ---- Water layer ----

// The stores of the water layer are read and written a compound at a time (element k of a
// column is segment k + 1); the inputs are read on first use in the order of the per-segment
// accessors.
void PARTITIONING::UPDATECNTSORMPH() {
    COMPOUNDS& c = *m_.compounds;
    if (mphFirst_) {
        mphFirst_ = false;
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(CntSorMph);
    }
    const int32_t numSeg = propio::numSeg(m_);
    if (numSeg < 1) return;
    SYSTEMCONCENTRATION& sc = *m_.systemConcentration;
    for (int32_t cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
        const double cofSorMph = COFSORMPH(cmp);
        sc.CONLIQWATLAY(numSeg, cmp);  // creates the store, checks the range
        const double* conc = cells::column(sc.ConLiqWatLay, cmp);
        double* sorbed = cells::column(CntSorMph, cmp);
        for (int32_t k = 0; k < numSeg; ++k) sorbed[k] = cofSorMph * conc[k];
    }
}

void PARTITIONING::UPDATECNTSORSUSSOL() {
    COMPOUNDS& c = *m_.compounds;
    if (susSolFirst_) {
        susSolFirst_ = false;
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(CntSorSusSol);
    }
    const int32_t numSeg = propio::numSeg(m_);
    if (numSeg < 1) return;
    SYSTEMCONCENTRATION& sc = *m_.systemConcentration;
    susScratch_.resize(numSeg);
    double* k = susScratch_.data();
    for (int32_t cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
        sc.CONLIQWATLAY(numSeg, cmp);
        const double* conc = cells::column(sc.ConLiqWatLay, cmp);
        suspendedCoefficients(cmp, 1, conc, numSeg, k);
        double* sorbed = cells::column(CntSorSusSol, cmp);
        for (int32_t i = 0; i < numSeg; ++i) sorbed[i] = k[i] * conc[i];
    }
}

void PARTITIONING::UPDATEPARTITIONINGWATERLAYER() {
    COMPOUNDS& c = *m_.compounds;
    if (!watLayFirst_ && !mphFirst_ && !susSolFirst_ && waterLayerInOneSweep()) return;
    if (watLayFirst_) {
        watLayFirst_ = false;
        c.CREATEWATERLAYERCOMPOUNDPROPERTY(ConSysWatLay);
    }
    UPDATECNTSORMPH();
    UPDATECNTSORSUSSOL();
    // The mass on the macrophytes covering the wetted perimeter, spread over the section.
    const double mph = propio::amaMphWatLay(m_) * propio::lenWetPerSur(m_);
    const double sus = propio::conSus(m_);
    const int32_t numSeg = propio::numSeg(m_);
    const int32_t numCmp = c.GETNUMCMP();
    if (numSeg < 1 || numCmp < 1) return;
    SYSTEMCONCENTRATION& sc = *m_.systemConcentration;
    const double* area = propio::croSecAreas(m_, numSeg) + 1;
    for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
        const double* conc = cells::column(sc.ConLiqWatLay, cmp);
        const double* onMph = cells::column(CntSorMph, cmp);
        const double* onSus = cells::column(CntSorSusSol, cmp);
        double* total = cells::column(ConSysWatLay, cmp);
        for (int32_t k = 0; k < numSeg; ++k)
            total[k] = conc[k] + mph * onMph[k] / area[k] + sus * onSus[k];
    }
}

// After the first call, when every store holds the segments and compounds of the run: the
// sorbed contents and the total concentration of each segment in one sweep, as the three
// routines above make them. False when a store would have to be created or an index is
// outside it, which the routines above handle.
bool PARTITIONING::waterLayerInOneSweep() {
    const int32_t numSeg = propio::numSeg(m_);
    const int32_t numCmp = m_.compounds->GETNUMCMP();
    if (numSeg < 1 || numCmp < 1) return false;
    SYSTEMCONCENTRATION& sc = *m_.systemConcentration;
    for (const WATERLAYERCOMPOUNDPROPERTY* p :
         {&sc.ConLiqWatLay, &CntSorMph, &CntSorSusSol, &ConSysWatLay}) {
        if (!p->created || p->ns < numSeg || p->nc < numCmp) return false;
    }
    // The inputs were read by the first call: the order of their first use is kept there.
    const double mph = propio::amaMphWatLay(m_) * propio::lenWetPerSur(m_);
    const double sus = propio::conSus(m_);
    const double* area = propio::croSecAreas(m_, numSeg) + 1;
    susScratch_.resize(numSeg);
    double* k = susScratch_.data();
    for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
        const double cofSorMph = COFSORMPH(cmp);
        const double* conc = cells::column(sc.ConLiqWatLay, cmp);
        suspendedCoefficients(cmp, 1, conc, numSeg, k);
        double* onMph = cells::column(CntSorMph, cmp);
        double* onSus = cells::column(CntSorSusSol, cmp);
        double* total = cells::column(ConSysWatLay, cmp);
        for (int32_t i = 0; i < numSeg; ++i) {
            const double c = conc[i];
            const double m = cofSorMph * c;
            const double s = k[i] * c;
            onMph[i] = m;
            onSus[i] = s;
            total[i] = c + mph * m / area[i] + sus * s;
        }
    }
    return true;
}

// ---- Sediment ----

namespace {

// The sorbed content K c and the total THETASAT c + RHO K c of n cells.
LIMNEX_PACKED_LOOP
void sedimentContents(int32_t n, const double* __restrict c, const double* __restrict kf,
                      const double* __restrict thetaSat, const double* __restrict rho,
                      double* __restrict sorbed, double* __restrict system) {
    for (int32_t k = 0; k < n; ++k) {
        sorbed[k] = kf[k] * c[k];
        system[k] = thetaSat[k] * c[k] + rho[k] * sorbed[k];
    }
}

}  // namespace

void PARTITIONING::UPDATEPARTITIONINGSEDIMENT() {
    COMPOUNDS& c = *m_.compounds;
    if (sedFirst_) {
        sedFirst_ = false;
        c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(CntSorSed);
    }
    const int32_t numSeg = propio::numSeg(m_);
    const int32_t numLay = propio::numLay(m_);
    const int32_t numCmp = c.GETNUMCMP();
    if (numSeg < 1 || numLay < 1 || numCmp < 1) return;
    // The stores hold every cell: the inner loops work on their columns.
    SEDIMENTWATLAYCOMPOUNDPROPERTY& conLiq = m_.systemConcentration->ConLiqSed;
    c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(conLiq, numLay, numSeg, numCmp);
    c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(CntSorSed, numLay, numSeg, numCmp, 0.0);
    c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(ConSysSed, numLay, numSeg, numCmp, 0.0);
    // Porosity and bulk density are fixed for the run: read once for every column, with the
    // scratch space.
    const std::size_t cells = static_cast<std::size_t>(numLay) * numSeg;
    if (sedKf_.size() != cells) {
        sedThetaSat_.resize(cells);
        sedRho_.resize(cells);
        sedKf_.resize(cells);
        for (int32_t lay = 1; lay <= numLay; ++lay) {
            sedThetaSat_[lay - 1] = propio::thetaSat(m_, lay);
            sedRho_[lay - 1] = propio::rho(m_, lay);
        }
        for (std::size_t k = numLay; k < cells; ++k) {
            sedThetaSat_[k] = sedThetaSat_[k % numLay];
            sedRho_[k] = sedRho_[k % numLay];
        }
    }
    // A compound's part of the stores holds its columns one after the other.
    for (int32_t cmp = 1; cmp <= numCmp; ++cmp) {
        const double* cLiq = cells::column(conLiq, 1, cmp);
        COFFRESEDCOMPOUND(cmp, cLiq, sedKf_.data());
        sedimentContents(static_cast<int32_t>(cells), cLiq, sedKf_.data(), sedThetaSat_.data(),
                         sedRho_.data(), cells::column(CntSorSed, 1, cmp),
                         cells::column(ConSysSed, 1, cmp));
    }
}

void PARTITIONING::UPDATECONSYSSED() {
    if (!conSysSedFirst_) return;
    conSysSedFirst_ = false;
    COMPOUNDS& c = *m_.compounds;
    const std::vector<double> initial =
        propio::rdSedimentProperty(m_, "CntSysSedIni", "(mg.kg-1)", 0.0,
                                   lmxColumn("CntSysSedIni", "CntSysSedIni").range.maximum);
    c.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(ConSysSed);
    const int32_t numSeg = propio::numSeg(m_);
    const int32_t numLay = propio::numLay(m_);
    // mg per kg of dry sediment to g per m3 of sediment; only the parent starts with a content.
    for (int32_t seg = 1; seg <= numSeg; ++seg)
        for (int32_t lay = 1; lay <= numLay; ++lay)
            c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(ConSysSed, lay, seg, 1,
                                                1.0e-6 * propio::rho(m_, lay) * initial[lay]);
}

}  // namespace limnex
