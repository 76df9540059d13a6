// BALANCE: the sediment target layer, the top ThiLayTgt metres of the sediment column under
// every segment, made of whole numerical layers. Its content, pore-water concentration and
// sorbed content are averages over those layers, each weighted as its quantity demands.
#include "balance/balance.h"
#include "hydrology/hydr.h"
#include "properties/partitioning.h"
#include "properties/sysconc.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

namespace {
// Fills every element of a target-layer table: sum over the target layers of
// weight(lay) x value(lay, seg, cmp).
template <class Weight, class Value>
void fillTable(Modules& m, WATERLAYERCOMPOUNDPROPERTY& table, int numLayTgt, Weight weight,
               Value value) {
    auto& c = *m.compounds;
    const int numSeg = m.waterLayer->GETNUMSEG();
    for (int cmp = 1; cmp <= c.GETNUMCMP(); ++cmp) {
        for (int seg = 1; seg <= numSeg; ++seg) {
            double sum = 0.0;
            for (int lay = 1; lay <= numLayTgt; ++lay) sum += weight(lay) * value(lay, seg, cmp);
            c.SETWATERLAYERCOMPOUNDPROPERTY(table, seg, cmp, sum);
        }
    }
}

double element(Modules& m, WATERLAYERCOMPOUNDPROPERTY& table, int seg, int cmp) {
    if (!table.created) m.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(table);
    return m.compounds->GETWATERLAYERCOMPOUNDPROPERTY(table, seg, cmp);
}
}  // namespace

void BALANCE::UPDATECNTSEDTGT() {
    Modules& m = modules_;
    auto& tgt = exposure_.target;
    if (tgt.firstCnt) {
        tgt.firstCnt = false;
        m.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(tgt.cntSedTgt);
    }
    auto& sed = *m.sediment;
    auto& part = *m.partitioning;
    const int numLayTgt = m.hydrology->GETNUMLAYTGT();
    const double thiLayTgt = m.hydrology->THILAYTGT();
    // Normalised by the input thickness, which ends on a layer boundary.
    fillTable(
        m, tgt.cntSedTgt, numLayTgt, [&](int lay) { return sed.THILAY(lay) / thiLayTgt; },
        [&](int lay, int seg, int cmp) { return part.CONSYSSED(lay, seg, cmp) / sed.RHO(lay); });
}

void BALANCE::UPDATECONLIQSEDTGT() {
    Modules& m = modules_;
    auto& tgt = exposure_.target;
    auto& sed = *m.sediment;
    const int numLayTgt = m.hydrology->GETNUMLAYTGT();
    if (tgt.firstLiq) {
        tgt.firstLiq = false;
        m.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(tgt.conLiqSedTgt);
        tgt.wgtLiqSedTgt = 0.0;
        for (int lay = 1; lay <= numLayTgt; ++lay) {
            tgt.wgtLiqSedTgt += sed.THILAY(lay) * sed.THETASAT(lay);
        }
    }
    auto& conc = *m.systemConcentration;
    fillTable(
        m, tgt.conLiqSedTgt, numLayTgt,
        [&](int lay) { return sed.THILAY(lay) * sed.THETASAT(lay) / tgt.wgtLiqSedTgt; },
        [&](int lay, int seg, int cmp) { return conc.CONLIQSED(lay, seg, cmp); });
}

void BALANCE::UPDATECNTSORSEDTGT() {
    Modules& m = modules_;
    auto& tgt = exposure_.target;
    auto& sed = *m.sediment;
    const int numLayTgt = m.hydrology->GETNUMLAYTGT();
    if (tgt.firstSor) {
        tgt.firstSor = false;
        m.compounds->CREATEWATERLAYERCOMPOUNDPROPERTY(tgt.cntSorSedTgt);
        tgt.wgtSorSedTgt = 0.0;
        for (int lay = 1; lay <= numLayTgt; ++lay) {
            tgt.wgtSorSedTgt += sed.THILAY(lay) * sed.RHO(lay);
        }
    }
    auto& part = *m.partitioning;
    fillTable(
        m, tgt.cntSorSedTgt, numLayTgt,
        [&](int lay) { return sed.THILAY(lay) * sed.RHO(lay) / tgt.wgtSorSedTgt; },
        [&](int lay, int seg, int cmp) { return part.CNTSORSED(lay, seg, cmp); });
}

double BALANCE::CNTSEDTGT(int seg, int cmp) {
    return element(modules_, exposure_.target.cntSedTgt, seg, cmp);
}
double BALANCE::CONLIQSEDTGT(int seg, int cmp) {
    return element(modules_, exposure_.target.conLiqSedTgt, seg, cmp);
}
double BALANCE::CNTSORSEDTGT(int seg, int cmp) {
    return element(modules_, exposure_.target.cntSorSedTgt, seg, cmp);
}

}  // namespace limnex
