#pragma once
// The four layouts of a per-compound quantity. Every module keeps its per-compound state in
// them; COMPOUNDS creates, reads, writes, frees and prints them. They sit at the bottom so
// that a module can hold such a quantity without depending on the properties modules.

#include <cstdint>
#include <vector>

namespace limnex {

// One value per compound.
struct COMPOUNDPROPERTY {
    std::vector<double> CMP;
    int32_t nc = 0;
    bool created = false;
    bool printOn = false;
    bool printSwitchRead = false;
    double timeStamp = 0.0;  // integration time of a cumulative store; its owner keeps it
};

// One value per segment and compound, SEGCMP(seg, cmp), segment fastest.
struct WATERLAYERCOMPOUNDPROPERTY {
    std::vector<double> SEGCMP;
    double timeStamp = 0.0;
    int32_t ns = 0;
    int32_t nc = 0;
    bool created = false;
    bool printOn = false;
    bool printSwitchRead = false;
};

// One value per sediment layer and compound, LAYCMP(lay, cmp), layer fastest.
struct SEDIMENTCOMPOUNDPROPERTY {
    std::vector<double> LAYCMP;
    double timeStamp = 0.0;
    int32_t nl = 0;
    int32_t nc = 0;
    bool created = false;
    bool printOn = false;
    bool printSwitchRead = false;
};

// One value per layer, segment and compound, LAYSEGCMP(lay, seg, cmp), layer fastest.
struct SEDIMENTWATLAYCOMPOUNDPROPERTY {
    std::vector<double> LAYSEGCMP;
    double timeStamp = 0.0;
    int32_t nl = 0;
    int32_t ns = 0;
    int32_t nc = 0;
    bool created = false;
    bool printOn = false;
    bool printSwitchRead = false;
};

}  // namespace limnex
