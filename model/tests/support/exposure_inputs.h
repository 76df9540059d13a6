#pragma once
// End-to-end tests of the exposure results: the ZENTRO form of a ditch input and the rows of
// the summary report's block of maximum TWAs.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../e2e/e2e_run.h"

namespace limnex::e2e {

// The input of the example ditch (table WaterBody of 100 m in 4 segments, 1 m wide with sides
// 1:1, 0.3 m deep) run as calling program ZENTRO, whose water body has no bottom depth column;
// ZENTRO's report asks for an application scheme.
inline std::string asZentroDitch(std::string input) {
    const std::string sixColumns =
        "Len   NumSeg  WidWatSys  SloSidWatSys  DepWatDefPer  DepWatSysBot\n"
        "(m)   (-)     (m)        (-)           (m)           (m)\n"
        "100   4       1.0        1.0           0.3           0.1\n";
    const auto at = input.find(sixColumns);
    if (at == std::string::npos) throw std::runtime_error("no table WaterBody of the ditch");
    input.replace(at, sixColumns.size(),
                  "Len NumSeg WidWatSys SloSidWatSys DepWatDefPer\n(m) (-) (m) (-) (m)\n"
                  "100 4 1.0 1.0 0.3\n");
    return withRecord(input, "CallingProgram", "ZENTRO") + "Demo ApplicationScheme\n";
}

// The words of a target's row in the summary report's block of maximum TWAs of a substance
// ("Fish  1.00  01-Jan-2000  2.500"), from the lines of the report.
inline std::vector<std::string> maximumTwaRow(const std::vector<std::string>& summary,
                                              const std::string& target,
                                              const std::string& substance = "Sub") {
    const auto at =
        std::find(summary.begin(), summary.end(), "* Results for substance: " + substance);
    for (auto line = at; line != summary.end(); ++line) {
        const auto w = words(*line);
        if (!w.empty() && w[0] == target) return w;
    }
    ADD_FAILURE() << "no row of " << target;
    return {};
}

}  // namespace limnex::e2e
