// Exposure statistics kept by BALANCE. Not built yet: these do nothing.
#include "balance/balance.h"

namespace limnex {

void BALANCE::UPDATEMAXEXPOSURECONC(int& /*status*/) {}
void BALANCE::UPDATEMAXEXPOSURECNTSED(int& /*status*/) {}
void BALANCE::UPDATEZTOTWAEXPOSURECONC(int& /*status*/) {}
void BALANCE::UPDATETWAEXPOSURECNTSED(int& /*status*/) {}

}  // namespace limnex
