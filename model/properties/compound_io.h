#pragma once
// The lower layers as the temperature and substance-property modules use them: the water
// body, the sediment profile, the hydrology and the events. Calls into those modules stand
// only in compound_io*.cpp; the shell's services are in shell/shell_io.h.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/codes.h"
#include "shell/modules.h"
#include "shell/shell_io.h"

namespace limnex::propio {

// ---- Water body and sediment profile (WATERLAYER, SEDIMENT) ----
int32_t numSeg(Modules& m);
int32_t numLay(Modules& m);
double xBou(Modules& m, int32_t i);
double conSus(Modules& m);
double cntOmSusSol(Modules& m);
double amaMphWatLay(Modules& m);
double thiLay(Modules& m, int32_t lay);
double delZ(Modules& m, int32_t lay);
double cntOm(Modules& m, int32_t lay);
double thetaSat(Modules& m, int32_t lay);
double rho(Modules& m, int32_t lay);
double cofDifRel(Modules& m, int32_t lay);
// A per-layer sediment table (CntSysSedIni) read into values for layers 0..NumLay.
std::vector<double> rdSedimentProperty(Modules& m, std::string_view table, std::string_view unit,
                                       std::optional<double> minimum,
                                       std::optional<double> maximum);
// A column of the sediment property tables (DispersionLength) for layers 0..NumLay.
std::vector<double> rdSedimentProperties(Modules& m, std::string_view table, std::string_view name,
                                         std::string_view unit, int32_t column, double minimum,
                                         double maximum);
// Scalar water-system input read through the water layer's store.
double rdWaterSystemProperty(Modules& m, std::string_view name, std::string_view unit,
                             std::optional<double> minimum, std::optional<double> maximum);

// ---- Hydrology (HYDROLOGY) ----
OptFloWat optFloWat(Modules& m);
double depWatConstant(Modules& m);
double depWatNew(Modules& m, int32_t seg);
double lenWetPerSur(Modules& m);
double croSecArea(Modules& m, int32_t seg);
// The cross-section of segments 0..numSeg, for loops over them: read through the accessor at
// numSeg first, as flvSedBoundaries.
const double* croSecAreas(Modules& m, int32_t numSeg);
double flvSed(Modules& m, int32_t b);
double widFldDra(Modules& m);
double lenPerSedBou(Modules& m, int32_t b);
double facNumSedBou(Modules& m, int32_t b);
double facThetaWatLay(Modules& m);
// The seepage flux, the sediment perimeter and the factor of the numerical scheme at the
// boundaries 0..numLay, for loops over them: read through the accessor at numLay first,
// which creates the store when still empty and checks the range.
const double* flvSedBoundaries(Modules& m, int32_t numLay);
const double* lenPerSedBouBoundaries(Modules& m, int32_t numLay);
const double* facNumSedBouBoundaries(Modules& m, int32_t numLay);
double temSed(Modules& m, int32_t lay);
void setTemSed(Modules& m, int32_t lay, double value);  // creates the property on first use
void setLoadRf(Modules& m, int32_t seg, double value);
SystemKind optWaterSystemType(Modules& m);
OptUpsInp optUpsInp(Modules& m);

// ---- Events (EVENTHANDLER) ----
int32_t numEvt(Modules& m);
bool evtLoa(Modules& m);
double strWatSysLoaSta(Modules& m);
double strWatSysLoaEnd(Modules& m);
double amaLoaDrfWatLayCum(Modules& m);

}  // namespace limnex::propio
