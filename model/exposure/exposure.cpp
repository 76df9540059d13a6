// Not built yet: these do nothing (see exposure.h).
#include "exposure/exposure.h"

namespace limnex {

void EXPOSURE::GETTGTTABLE() {
    (void)modules_;
}
void EXPOSURE::UPDATETGTEXPCON() {}
void EXPOSURE::UPDATENLTWAEXPOSURECONC(int& /*status*/) {}
void EXPOSURE::OUTPUTEXPOSURETWA() {}

}  // namespace limnex
