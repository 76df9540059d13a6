// HYDROLOGY: the hydrology side of the loading files. These readers belong to the loadings
// subsystem, which is not built yet: until it is, a run that names a loading file (OptLoa
// KORVA, MACRO, PRZM or SORAM with variable flow) stops here with a clear message instead
// of running without its inflows.
#include "shell/shell_io.h"
#include "waterbody/hydr.h"

namespace limnex {

namespace {
[[noreturn]] void notBuilt(Modules& m, const char* routine, const char* file) {
    io::fatal(m, routine, std::string("Reading of ") + file + " files is not available yet",
              "Use OptLoa DriftOnly or OptFloWat Constant");
}
}  // namespace

void HYDROLOGY::OPENKORVAFILE(int&) {
    notBuilt(m_, "OpenKorvaFile", "KORVA");
}
void HYDROLOGY::OPENMACROFILE(int&) {
    notBuilt(m_, "OpenMacroFile", "MACRO");
}
void HYDROLOGY::OPENPRZMFILE(int&) {
    notBuilt(m_, "OpenPrzmFile", "PRZM");
}
void HYDROLOGY::OPENSORAMFILE(int&) {
    notBuilt(m_, "OpenSoramFile", "greenhouse");
}
void HYDROLOGY::OPENSOBEKFILE() {
    notBuilt(m_, "OpenSobekFile", "SOBEK discharge (.s2l)");
}
void HYDROLOGY::RDKORVARECORD() {
    notBuilt(m_, "RdKorvaRecord", "KORVA");
}
void HYDROLOGY::RDMACRORECORD() {
    notBuilt(m_, "RdMacroRecord", "MACRO");
}
void HYDROLOGY::RDPRZMRECORD() {
    notBuilt(m_, "RdPrzmRecord", "PRZM");
}
void HYDROLOGY::RDSOBEKRECORD() {
    notBuilt(m_, "RdSobekRecord", "SOBEK discharge (.s2l)");
}
void HYDROLOGY::RDSORAMRECORD() {
    notBuilt(m_, "RdSoramRecord", "greenhouse");
}

}  // namespace limnex
