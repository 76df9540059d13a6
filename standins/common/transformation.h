#pragma once
// The first-order transformation the stand-in models share: what is left of a mass after some
// time at a half-life, and the daughters that the transformed mass of a parent forms, after a
// table of rows "fraction parent -> daughter" (mol.mol-1).

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "standin_io.h"

namespace standin {

// The fraction of a mass left after aDays at a half-life of aDT50 days: the exact first-order
// factor exp(-ln 2 t / DT50), so that the result does not depend on the length of the steps.
inline double remainingFraction(double aDays, double aDT50) {
    return std::exp(-std::log(2.0) * aDays / aDT50);
}

struct Relation {
    std::size_t parent, daughter;  // places in the list of compound names
    double fraction;               // mol.mol-1
};

// The rows of table aTable; a compound is found by its first place in aNames.
inline std::vector<Relation> relations(const std::vector<std::string>& aLines,
                                       const std::string& aTable,
                                       const std::vector<std::string>& aNames) {
    auto index = [&](const std::string& aName) {
        for (std::size_t i = 0; i < aNames.size(); ++i)
            if (aNames[i] == aName) return i;
        throw std::runtime_error("Unknown compound " + aName + " in table " + aTable);
    };
    std::vector<Relation> result;
    for (const auto& row : table(aLines, aTable)) {
        if (row.size() < 4 || row[2] != "->") throw std::runtime_error("Bad " + aTable + " row");
        result.push_back({index(row[1]), index(row[3]), number(row[0], aTable)});
    }
    return result;
}

// The mass of a daughter that a transformed mass of its parent forms: the molar fraction of the
// parent's moles, weighted with the daughter's molar mass.
inline double formedMass(const Relation& aRelation, double aTransformedParent,
                         double aMolMasDaughter, double aMolMasParent) {
    return aRelation.fraction * aTransformedParent * aMolMasDaughter / aMolMasParent;
}

}  // namespace standin
