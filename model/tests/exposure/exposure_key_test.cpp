// The key of an exposure file names the stretch whose mean it holds: the program's own lines
// where they are true (SORAM 0 to 100 m, VELMOR 200 to 300 m), its distances and segments
// otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exposure/exposure.h"

namespace limnex::test {
namespace {

// The blank at the end is part of the expected text: the test compares whole strings, so trimming
// it here makes each case that uses this line fail.
const std::string kOwnPart =
    "* All concentrations concern the average of the 100 m evaluation part of the water course ";
// Only the SORAM cases expect this line and the next, and they do so after either form of the
// first line, kOwnPart or between().
const std::string kSoramYear1 =
    "* The target year is defined as the year in which the max. concentration in water is "
    "closest ";
const std::string kSoramYear2 =
    "* to the target percentile peak concentration. Concentrations are expressed in ug/L.";
// Finishes the sentence of kOwnPart, so it is expected only together with that line, for the
// stretch of 200 to 300 m.
const std::string kVelmorPart = "* (between 200 to 300 m from the upstream edge).";
const std::string kVelmorUnit = "* Concentrations are expressed in ug/L.";

// The distances are passed as the text the key must show, which pins their format: 25.0 is
// expected as "25" and 100.0 / 3.0 as "33.333".
std::string between(const std::string& from, const std::string& to) {
    return "* All concentrations concern the average of the part of the water course between " +
           from + " and " + to + " m from the upstream edge.";
}

// The wording follows the segment numbers: "all segments" if the stretch runs from 1 to the last
// one, also when there is just one; "segment 2" if first and last are equal; "segments 2 to 4"
// otherwise.
std::string column(const std::string& segments) {
    return "* ConWatTgt    Concentration in water layer averaged over " + segments + " at the end";
}

struct KeyCase {
    const char* name;
    CallingProgram cp;
    // In order: first segment, last segment, number of segments in the water course, then start
    // and end in m. {1, 4, 12, 0.0, 100.0} is the first 4 of 12 segments.
    EXPOSURE::AveragedStretch stretch;
    // Compared as a whole vector, so the number and order of the lines count too.
    std::vector<std::string> part;
    std::string conWatTgt;
};

TEST(ExposureKey, NamesTheStretchAveraged) {
    const KeyCase cases[] = {
        {"whole 100 m ditch",
         CallingProgram::Soram,
         {1, 4, 4, 0.0, 100.0},
         {kOwnPart, kSoramYear1, kSoramYear2},
         column("all segments")},
        // 100 m in 300 segments sums to 99.99999999999966 m.
        {"rounded length",
         CallingProgram::Soram,
         {1, 300, 300, 0.0, 99.99999999999966},
         {kOwnPart, kSoramYear1, kSoramYear2},
         column("all segments")},
        {"one segment",
         CallingProgram::Soram,
         {1, 1, 1, 0.0, 100.0},
         {kOwnPart, kSoramYear1, kSoramYear2},
         column("all segments")},
        {"start in segment 2",
         CallingProgram::Soram,
         {2, 4, 4, 25.0, 100.0},
         {between("25", "100"), kSoramYear1, kSoramYear2},
         column("segments 2 to 4")},
        {"segment 2 alone",
         CallingProgram::Soram,
         {2, 2, 4, 25.0, 50.0},
         {between("25", "50"), kSoramYear1, kSoramYear2},
         column("segment 2")},
        {"first 100 m of 300",
         CallingProgram::Soram,
         {1, 4, 12, 0.0, 100.0},
         {kOwnPart, kSoramYear1, kSoramYear2},
         column("segments 1 to 4")},
        {"whole 300 m course",
         CallingProgram::Soram,
         {1, 3, 3, 0.0, 300.0},
         {between("0", "300"), kSoramYear1, kSoramYear2},
         column("all segments")},
        {"thirds",
         CallingProgram::Soram,
         {2, 2, 3, 100.0 / 3.0, 200.0 / 3.0},
         {between("33.333", "66.667"), kSoramYear1, kSoramYear2},
         column("segment 2")},
        {"VELMOR 200-300 m",
         CallingProgram::Velmor,
         {9, 12, 12, 200.0, 300.0},
         {kOwnPart, kVelmorPart, kVelmorUnit},
         column("segments 9 to 12")},
        // Another part: the line that names 200 to 300 m goes with the program's first line.
        {"VELMOR 0-100 m",
         CallingProgram::Velmor,
         {1, 4, 4, 0.0, 100.0},
         {between("0", "100"), kVelmorUnit},
         column("all segments")},
        {"ZENTRO",
         CallingProgram::Zentro,
         {1, 4, 4, 0.0, 100.0},
         {kOwnPart},
         column("all segments")},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a mismatch; the name tells
    // which one failed.
    for (const KeyCase& c : cases) {
        const EXPOSURE::StretchKey key = EXPOSURE::stretchKey(c.cp, c.stretch);
        EXPECT_EQ(key.part, c.part) << c.name;
        EXPECT_EQ(key.conWatTgt, c.conWatTgt) << c.name;
    }
}

}  // namespace
}  // namespace limnex::test
