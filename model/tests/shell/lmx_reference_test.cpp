// The input reference printed from the range table the model checks (the ctest
// lmx_input_reference_current keeps docs/lmx_input_reference.md equal to it).
#include "shell/lmx_reference.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/lmx_ranges.h"

namespace limnex {
namespace {

// The loop looks for the bare name anywhere in the text, so an entry added to the range table
// fails here until the reference prints it.
TEST(LmxInputReference, ListsEveryEntryWithItsRangeAndTheNoteOfFlwWatSpg) {
    const std::string text = lmxInputReference();
    for (const LmxRange& entry : lmxRanges()) {
        // An entry kept per compound is expected with a literal placeholder after its name, not
        // with a real compound name.
        const std::string name =
            std::string(entry.range.name) + (entry.perCompound ? "_<compound>" : "");
        EXPECT_NE(text.find(name), std::string::npos) << name;
    }
    // An open lower bound is spelled out as > 0 and <= 100, whereas a closed range reads 0 to
    // 1000.
    EXPECT_NE(text.find("| `WaterBody` | WidWatSys | (m) | > 0 and <= 100 | Bottom width"),
              std::string::npos);
    EXPECT_NE(text.find("| `ConSysWatIni` | (g.m-3) | 0 to 1000 | Initial concentration"),
              std::string::npos);
    EXPECT_NE(text.find("| `FlwWatSpg` | (m3.m-2.d-1) | 0 to 0.01 | Seepage through the sediment. "
                        "Has no effect outside the Marela pond"),
              std::string::npos);
    EXPECT_NE(text.find("| `Targets` | TWA period | (d) | > 0 and <= 999 |"), std::string::npos);
}

}  // namespace
}  // namespace limnex
