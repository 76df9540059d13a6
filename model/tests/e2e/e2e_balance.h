#pragma once
// Reading back the per-variable output file of a run, and the check that a balance of it
// closes.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace limnex::e2e {

// The lines of the output file of one compound (label ending in _<compound>), in order.
inline std::vector<std::string> outLines(const RunFolder& folder, const std::string& file,
                                         const std::string& compound) {
    std::vector<std::string> result;
    for (const std::string& line : folder.lines(file)) {
        std::istringstream words(line);
        std::string time, date, label;
        words >> time >> date >> label;
        if (!line.empty() && line[0] != '*' && label.size() > compound.size() + 1 &&
            label.compare(label.size() - compound.size() - 1, std::string::npos, "_" + compound) ==
                0)
            result.push_back(line);
    }
    return result;
}

// Per variable of one compound (without the suffix), the values of its lines in the order
// printed: one per line, or one per segment.
inline std::map<std::string, std::vector<double>> outValues(const RunFolder& folder,
                                                            const std::string& file,
                                                            const std::string& compound) {
    std::map<std::string, std::vector<double>> values;
    for (const std::string& line : outLines(folder, file, compound)) {
        std::istringstream words(line);
        std::string time, date, label;
        words >> time >> date >> label;
        auto& list = values[label.substr(0, label.size() - compound.size() - 1)];
        for (double v = 0.0; words >> v;) list.push_back(v);
    }
    return values;
}

inline double sum(const std::vector<double>& values) {
    double s = 0.0;
    for (double v : values) s += v;
    return s;
}

// The amount present at the last print equals the sum of the changes of the terms printed
// since the start of a run that starts without the compound, within 1e-9 of their turnover;
// the terms moved some of it.
inline void expectBalanced(std::map<std::string, std::vector<double>>& values,
                           const std::string& amount, const std::vector<const char*>& terms) {
    ASSERT_FALSE(values[amount].empty()) << amount;
    double sumOfTerms = 0.0, turnover = 0.0;
    for (const char* term : terms) {
        ASSERT_EQ(values[term].size(), values[amount].size()) << term;
        for (double x : values[term]) {
            sumOfTerms += x;
            turnover += std::abs(x);
        }
    }
    EXPECT_GT(turnover, 0.0) << amount;
    EXPECT_NEAR(values[amount].back(), sumOfTerms, 1e-9 * turnover) << amount;
}

// The same, where the amount at the last print is not zero.
inline void expectClosing(std::map<std::string, std::vector<double>>& values,
                          const std::string& amount, const std::vector<const char*>& terms) {
    expectBalanced(values, amount, terms);
    EXPECT_GT(values[amount].back(), 0.0) << amount;
}

// The run's warnings file names neither a mass balance error nor an exchange the water layer
// and the sediment booked apart.
inline void expectNoBalanceWarning(const RunFolder& folder, const std::string& file) {
    const std::string warnings = folder.read(file);
    EXPECT_EQ(warnings.find("Mass balance error"), std::string::npos) << warnings;
    EXPECT_EQ(warnings.find("not consistent"), std::string::npos) << warnings;
}

// The terms of the water layer's balance that the output file can print.
inline const std::vector<const char*> waterLayerTerms{
    "AmaTraWatLay",    "AmaVolWatLay", "AmaForWatLay", "AmaDrfWatLay",
    "AmaAtmDepWatLay", "AmaDraWatLay", "AmaRnoWatLay", "AmaSedInWatLay",
    "AmaSedOutWatLay", "AmaDwnWatLay", "AmaUpsWatLay"};

}  // namespace limnex::e2e
