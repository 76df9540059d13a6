// The water body, sediment profile and hydrology as the properties modules use them.

#include "hydrology/hydr.h"
#include "properties/compound_io.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex::propio {

// Gives 0 while no water layer is in the table, so a loop over segments 1..numSeg simply does not
// run. Apart from numLay, the other functions here follow their module pointer without such a test
// and need a filled table.
int32_t numSeg(Modules& m) {
    return m.waterLayer ? m.waterLayer->GETNUMSEG() : 0;
}
// Gives 0 without a sediment module, by the same rule as numSeg.
int32_t numLay(Modules& m) {
    return m.sediment ? m.sediment->GETNUMLAY() : 0;
}
double xBou(Modules& m, int32_t i) {
    return m.waterLayer->XBOU(i);
}

double conSus(Modules& m) {
    return m.waterLayer->CONSUS();
}
double cntOmSusSol(Modules& m) {
    return m.waterLayer->CNTOMSUSSOL();
}
double amaMphWatLay(Modules& m) {
    return m.waterLayer->AMAMPHWATLAY();
}
double thiLay(Modules& m, int32_t lay) {
    return m.sediment->THILAY(lay);
}
double delZ(Modules& m, int32_t lay) {
    return m.sediment->DELZ(lay);
}
double cntOm(Modules& m, int32_t lay) {
    return m.sediment->CNTOM(lay);
}
double thetaSat(Modules& m, int32_t lay) {
    return m.sediment->THETASAT(lay);
}
double rho(Modules& m, int32_t lay) {
    return m.sediment->RHO(lay);
}
double cofDifRel(Modules& m, int32_t lay) {
    return m.sediment->COFDIFREL(lay);
}

namespace {
// Returns a copy, so the values outlive the property record they were read into.
std::vector<double> layers(const SEDIMENTPROPERTY& p) {
    return p.LAY;
}
}  // namespace

std::vector<double> rdSedimentProperty(Modules& m, std::string_view table, std::string_view unit,
                                       std::optional<double> minimum,
                                       std::optional<double> maximum) {
    // A local record, used only to receive the table; nothing of it stays in the sediment module's
    // own properties as far as the caller sees, who gets plain numbers.
    SEDIMENTPROPERTY p;
    m.sediment->RDSEDIMENTPROPERTY(p, std::string(table), std::string(unit), std::nullopt,
                                   std::nullopt, minimum, maximum);
    // The copy must be taken before the record is destroyed in the next step, or the values would
    // be gone.
    std::vector<double> values = layers(p);
    m.sediment->DESTROYSEDIMENTPROPERTY(p);
    return values;
}

std::vector<double> rdSedimentProperties(Modules& m, std::string_view table, std::string_view name,
                                         std::string_view unit, int32_t column, double minimum,
                                         double maximum) {
    SEDIMENTPROPERTY p;
    m.sediment->RDSEDIMENTPROPERTIES(p, std::string(table), std::string(name), std::string(unit),
                                     column, 0.0, std::nullopt, minimum, maximum);
    return layers(p);
}

double rdWaterSystemProperty(Modules& m, std::string_view name, std::string_view unit,
                             std::optional<double> minimum, std::optional<double> maximum) {
    // The record lives for this call only. It is filled by the read and then evaluated by the same
    // water layer, so the order of the two calls is fixed.
    WATERSYSTEMPROPERTY p;
    m.waterLayer->RDWATERSYSTEMPROPERTY(p, std::string(name), std::string(unit), minimum, maximum);
    return m.waterLayer->GETWATERSYSTEMPROPERTY(p);
}

OptFloWat optFloWat(Modules& m) {
    return m.hydrology->OPTFLOWAT();
}
double depWatConstant(Modules& m) {
    return m.hydrology->DEPWATINP();
}
double depWatNew(Modules& m, int32_t seg) {
    return m.hydrology->DEPWATNEW(seg);
}
double lenWetPerSur(Modules& m) {
    return m.hydrology->LENWETPERSUR();
}
double croSecArea(Modules& m, int32_t seg) {
    return m.hydrology->CROSECAREA(seg);
}
const double* croSecAreas(Modules& m, int32_t numSeg) {
    // Called for its effect on the store, not for its result. Taking data() first could give a
    // pointer into a store that is still empty.
    m.hydrology->CROSECAREA(numSeg);
    // Points into the hydrology's store: the caller does not own it and must fetch it again after
    // anything that resizes the store.
    return m.hydrology->wl.CROSECAREA.SEG.data();
}
double flvSed(Modules& m, int32_t b) {
    return m.hydrology->FLVSED(b);
}
double widFldDra(Modules& m) {
    return m.hydrology->WIDFLDDRA();
}
double lenPerSedBou(Modules& m, int32_t b) {
    return m.hydrology->LENPERSEDBOU(b);
}
double facNumSedBou(Modules& m, int32_t b) {
    return m.hydrology->FACNUMSEDBOU(b);
}
double facThetaWatLay(Modules& m) {
    return m.hydrology->FACTHETAWATLAY();
}
const double* flvSedBoundaries(Modules& m, int32_t numLay) {
    // The result is dropped on purpose; the highest boundary is asked for so that one call covers
    // the whole range 0..numLay.
    m.hydrology->FLVSED(numLay);
    // Indexed by boundary number directly, without an offset: element 0 is boundary 0.
    return m.hydrology->sd.FLVSED.LAY.data();
}
const double* lenPerSedBouBoundaries(Modules& m, int32_t numLay) {
    // Must come before data() is taken, as in flvSedBoundaries; the same limits on the pointer's
    // lifetime apply.
    m.hydrology->LENPERSEDBOU(numLay);
    return m.hydrology->sd.LENPERSEDBOU.LAY.data();
}
const double* facNumSedBouBoundaries(Modules& m, int32_t numLay) {
    // Prepares the store for the pointer below; do not remove it as an unused read.
    m.hydrology->FACNUMSEDBOU(numLay);
    return m.hydrology->sd.FACNUMSEDBOU.LAY.data();
}
double temSed(Modules& m, int32_t lay) {
    return m.hydrology->TEMSED(lay);
}

void setTemSed(Modules& m, int32_t lay, double value) {
    // A reference, so that the creation and the new value reach the hydrology's own record and not
    // a copy.
    SEDIMENTPROPERTY& p = m.hydrology->sd.TEMSED;
    // Only the first call creates the record; later calls for other layers find it created and
    // keep the values already set.
    if (!p.created) m.sediment->CREATESEDIMENTPROPERTY(p);
    m.sediment->SETSEDIMENTPROPERTY(p, lay, value);
}

void setLoadRf(Modules& m, int32_t seg, double value) {
    // The record is held by the hydrology and written through the water layer, so both modules are
    // needed.
    m.waterLayer->SETWATERLAYERPROPERTY(m.hydrology->wl.LOADRF, seg, value);
}

SystemKind optWaterSystemType(Modules& m) {
    return m.hydrology->OPTWATERSYSTEMTYPE();
}
OptUpsInp optUpsInp(Modules& m) {
    return m.hydrology->OPTUPSINP();
}

}  // namespace limnex::propio
