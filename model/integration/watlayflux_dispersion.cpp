// Physical dispersion at the boundaries between segments (Fischer's formula or an input
// coefficient), the shear velocity it needs, and the mass flux across the downstream
// boundary of every segment for the mass balance.
#include <algorithm>
#include <cmath>

#include "hydrology/hydr.h"
#include "integration/watlayflux.h"
#include "properties/partitioning.h"
#include "properties/sysconc.h"
#include "shell/shell_io.h"
#include "shell/sishell.h"

namespace limnex {

namespace {
constexpr double MinimumDispersion = 50.0 / 86400.0;  // m2.s-1

// The total concentration of n cells: dissolved plus sorbed to the suspended solids.
void totalCells(int n, double conSus, const double* __restrict dissolved,
                const double* __restrict sorbed, double* __restrict total) {
    for (int i = 0; i < n; ++i) total[i] = dissolved[i] + conSus * sorbed[i];
}
}  // namespace

OptDis WATERLAYERFLUXES::OPTDIS() {
    if (optDis_ == 0) optDis_ = io::rdOption(modules_, "OptDis", "Fischer Input");
    return static_cast<OptDis>(optDis_);
}

double WATERLAYERFLUXES::COFDISPHSINP() {
    return modules_.waterLayer->GETWATERSYSTEMPROPERTY(cofDisPhsInp_);
}

void WATERLAYERFLUXES::UPDATEVELSHRWAT() {
    updateVelShrWat(VelShrWat, false);
}
void WATERLAYERFLUXES::UPDATEVELSHRWATOLD() {
    updateVelShrWat(VelShrWatOld, true);
}

void WATERLAYERFLUXES::updateVelShrWat(WATERLAYERPROPERTY& store, bool old) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    if (!store.created) w.CREATEWATERLAYERPROPERTY(store);
    for (int i = 1; i <= w.GETNUMSEG(); ++i) {
        const double q = old ? h.QBOUOLD(i) : h.QBOU(i);
        const double a = old ? h.CROSECAREAOLD(i) : h.CROSECAREA(i);
        w.SETWATERLAYERPROPERTY(store, i, 0.1 * q / a);
    }
}

double WATERLAYERFLUXES::VELSHRWAT(int seg) {
    return modules_.waterLayer->GETWATERLAYERPROPERTY(VelShrWat, seg);
}
double WATERLAYERFLUXES::VELSHRWATOLD(int seg) {
    return modules_.waterLayer->GETWATERLAYERPROPERTY(VelShrWatOld, seg);
}

// An input coefficient is written once, at the first call: the later calls have nothing to
// do and return before the work of a computed one.
void WATERLAYERFLUXES::UPDATECOFDISPHS() {
    if (!firstCofDisPhs_ && optDis_ == static_cast<int>(OptDis::Input)) return;
    updateCofDisPhs(false);
}
void WATERLAYERFLUXES::UPDATECOFDISPHSOLD() {
    if (!firstCofDisPhsOld_ && optDis_ == static_cast<int>(OptDis::Input)) return;
    updateCofDisPhs(true);
}

void WATERLAYERFLUXES::updateCofDisPhs(bool old) {
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    WATERLAYERPROPERTY& store = old ? h.wl.COFDISPHSOLD : h.wl.COFDISPHS;
    bool& first = old ? firstCofDisPhsOld_ : firstCofDisPhs_;
    const int n = w.GETNUMSEG();
    if (first) {
        first = false;
        if (!store.created) w.CREATEWATERLAYERPROPERTY(store);
        if (OPTDIS() == OptDis::Input) {
            w.RDWATERSYSTEMPROPERTY(cofDisPhsInp_, "CofDisPhsInp", std::string("(m2.d-1)"), 0.0,
                                    1.0e6);
            for (int i = 1; i <= n; ++i)
                w.SETWATERLAYERPROPERTY(store, i, COFDISPHSINP() / 86400.0);
        } else {
            const CallingProgram program = io::callingProgram(modules_);
            const double alpha =
                isAnyOf(program, CallingProgram::Velmor, CallingProgram::Soram) ? 0.028 : 0.273;
            w.SETWATERSYSTEMPROPERTY(h.ws.COFDISFIS, alpha);
        }
    }
    if (OPTDIS() == OptDis::Input) return;
    updateVelShrWat(old ? VelShrWatOld : VelShrWat, old);
    const double alpha = h.COFDISFIS();
    for (int i = 1; i <= n - 1; ++i) {
        // Dispersion does not depend on the direction of the flow: water flowing towards the
        // upstream end disperses as the same flow downstream does.
        const double shear = std::abs(old ? VELSHRWATOLD(i) : VELSHRWAT(i));
        double k = MinimumDispersion;
        if (!SISHELLLMX::EQUAL(shear, 0.0)) {
            const double width = old ? 0.5 * (h.WIDWATSYSSUROLD(i) + h.WIDWATSYSSUROLD(i + 1))
                                     : 0.5 * (h.WIDWATSYSSUR(i) + h.WIDWATSYSSUR(i + 1));
            const double v =
                old ? h.QBOUOLD(i) / h.CROSECAREABOUOLD(i) : h.QBOU(i) / h.CROSECAREABOU(i);
            const double depth = old ? h.DEPWATOLD(i) : h.DEPWAT(i);
            k = std::max(alpha * v * v * width * width / (depth * shear), MinimumDispersion);
        }
        w.SETWATERLAYERPROPERTY(store, i, k);
    }
}

// Advective and dispersive mass flux across the downstream boundary of every segment, from
// the concentrations at the start of the water step (dissolved plus sorbed to suspended
// solids).
void WATERLAYERFLUXES::UPDATEFLMWATLAY() {
    COMPOUNDS& c = *modules_.compounds;
    WATERLAYER& w = *modules_.waterLayer;
    HYDROLOGY& h = *modules_.hydrology;
    auto& conc = *modules_.systemConcentration;
    auto& partitioning = *modules_.partitioning;
    if (!FlmWatLay.created) c.CREATEWATERLAYERCOMPOUNDPROPERTY(FlmWatLay);
    const int n = w.GETNUMSEG();
    const double conSus = w.CONSUS();
    // The total concentration of every segment, each needed on both sides of a boundary.
    totalScratch_.resize(static_cast<std::size_t>(n) + 1);
    double* total = totalScratch_.data();
    if (n < 1) return;
    // The hydraulic stores by cell (0..n), range-checked once per call.
    const double* qHalf = w.CELLS(h.wl.QBOUTIMPLUSHLF);
    const double* areaHalf = w.CELLS(h.wl.CROSECAREATIMPLUSHLF);
    const double* weight = n > 1 ? w.CELLS(h.wl.FACNUMWATLAYBOU) : nullptr;
    // Water flowing towards the upstream end (only a constant flow of negative velocity does)
    // leaves there: the scheme's first segment loses its total concentration at the discharge
    // of that end, as the last segment does downstream in the other direction.
    const bool outflowUp = qHalf[0] < 0.0;
    flmUpsOut_.assign(static_cast<std::size_t>(c.GETNUMCMP()) + 1, 0.0);
    for (int cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
        if (outflowUp) {
            conc.CONLIQWATLAY(1, cmp);
            partitioning.CNTSORSUSSOL(1, cmp);
            totalCells(1, conSus, cells::column(conc.ConLiqWatLay, cmp),
                       cells::column(partitioning.CNTSORSUSSOLSTORE(), cmp), total + 1);
            flmUpsOut_[static_cast<std::size_t>(cmp)] = qHalf[0] * total[1];
        }
        // Reading the last cell of both stores checks the range of them all.
        conc.CONLIQWATLAY(n, cmp);
        partitioning.CNTSORSUSSOL(n, cmp);
        totalCells(n, conSus, cells::column(conc.ConLiqWatLay, cmp),
                   cells::column(partitioning.CNTSORSUSSOLSTORE(), cmp), total + 1);
        // The last cell of each compound store, range-checked once per compound.
        c.SETWATERLAYERCOMPOUNDPROPERTY(FlmWatLay, n, cmp, 0.0);
        double* flux = cells::column(FlmWatLay, cmp) - 1;
        if (!(h.QBOU(0) >= 0.0)) {
            // The inner boundaries keep their last values; the downstream end, which the
            // balance books every step, carries the last segment out where the water leaves
            // there too, else clean water comes in.
            flux[n] = qHalf[n] > 0.0 ? qHalf[n] / areaHalf[n] * total[n] : 0.0;
            continue;
        }
        const double* dispersion = nullptr;
        if (n > 1) {
            c.GETWATERLAYERCOMPOUNDPROPERTY(CofDisCalcBouTimPlusHlf, n - 1, cmp);
            dispersion = cells::column(CofDisCalcBouTimPlusHlf, cmp) - 1;
        }
        for (int i = 1; i < n; ++i) {
            const double u = qHalf[i] / areaHalf[i];
            const double f = weight[i];
            const double ci = total[i];
            const double cNext = total[i + 1];
            flux[i] = u * ((1.0 - f) * ci + f * cNext) - dispersion[i] * (cNext - ci) / w.DELX(i);
        }
        // Water that flows in at the downstream end comes in clean: the scheme gives it no
        // advective term there, so the balance books no mass across that end either. A single
        // segment's scheme carries its outflow at the step's discharge whatever the sign of the
        // discharge at the end of the step (which may miss the 0 of a record by a rounding).
        const bool inflowDown = n > 1 && h.QBOU(n) < 0.0;
        flux[n] = inflowDown ? 0.0 : qHalf[n] / areaHalf[n] * total[n];
    }
}

double WATERLAYERFLUXES::COFDISNUM(int bou, int cmp) {
    return modules_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(CofDisNum, bou, cmp);
}
double WATERLAYERFLUXES::COFDISCALC(int bou, int cmp) {
    return modules_.compounds->GETWATERLAYERCOMPOUNDPROPERTY(CofDisCalc, bou, cmp);
}

}  // namespace limnex
