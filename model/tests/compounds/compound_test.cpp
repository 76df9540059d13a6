/*
 * Checks how the compound names and their properties are read from an input text and kept in
 * arrays indexed from 1. In the tests that build a run, GETCOMPOUNDLIST comes first, because the
 * number of names sizes the property arrays and the names complete the record keywords. Properties
 * are then read, created, set or destroyed through the run's compounds object, and failures are
 * judged by the text that errorOf returns. The last test checks the index arithmetic by itself,
 * without a run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../properties/props_fixture.h"
#include "properties/compound_io.h"

namespace limnex::test {
namespace {

const char* const TwoCompounds =
    "table compounds\n"
    "SubA\n"
    "MetB\n"
    "end_table\n"
    "300.0  MolMas_SubA  (g.mol-1)  parent\n"
    "250.0  MolMas_MetB  (g.mol-1)  daughter\n";

TEST(Compounds, ListReadsNamesInTableOrderAndLogsThem) {
    PropsRun run(TwoCompounds);
    run.compounds.GETCOMPOUNDLIST();
    ASSERT_EQ(run.compounds.GETNUMCMP(), 2);
    // Names are padded with blanks to a fixed width of 32: 4 characters plus 28 blanks. A
    // comparison with the bare name would fail.
    EXPECT_EQ(run.compounds.CMPNAME(1), "SubA" + std::string(28, ' '));
    EXPECT_EQ(run.compounds.CMPNAME(2), "MetB" + std::string(28, ' '));
    const std::string log = run.log();
    EXPECT_NE(log.find("Compound   1 SubA" + std::string(28, ' ') + "\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Compound   2 MetB"), std::string::npos);
}

// A row is one name, inner blanks included, so the two words of the first row do not become two
// compounds.
TEST(Compounds, RowsAreTakenWholeAndCutTo32Characters) {
    PropsRun run(
        "table compounds\n"
        "Sub  Extra\n"
        "0123456789012345678901234567890123456789\n"
        "end_table\n");
    run.compounds.GETCOMPOUNDLIST();
    ASSERT_EQ(run.compounds.GETNUMCMP(), 2);
    EXPECT_EQ(TrimRight(run.compounds.CMPNAME(1)), "Sub  Extra");
    // The row holds 40 digits; the 32 kept are three runs of 0 to 9 followed by 01.
    EXPECT_EQ(run.compounds.CMPNAME(2), "01234567890123456789012345678901");
}

TEST(Compounds, EmptyTableHasNoCompounds) {
    PropsRun run("table compounds\nend_table\n");
    run.compounds.GETCOMPOUNDLIST();
    EXPECT_EQ(run.compounds.GETNUMCMP(), 0);
}

TEST(Compounds, MolarMassesAreReadOnFirstUseWithTheirBounds) {
    PropsRun run(TwoCompounds);
    run.compounds.GETCOMPOUNDLIST();
    // The second compound is asked for first, so the result may not depend on the order of the
    // calls.
    EXPECT_DOUBLE_EQ(run.compounds.MOLMAS(2), 250.0);
    EXPECT_DOUBLE_EQ(run.compounds.MOLMAS(1), 300.0);

    // Reading the list passes with the low value present; the bound is met only when MOLMAS reads
    // the record.
    PropsRun low("table compounds\nSubA\nend_table\n0.5 MolMas_SubA (g.mol-1)\n");
    low.compounds.GETCOMPOUNDLIST();
    EXPECT_NE(low.errorOf([&] { low.compounds.MOLMAS(1); }).find("FATAL: value < minimum"),
              std::string::npos);
}

TEST(Compounds, MaskedCompoundKeepsZeroAndNeedsNoRecord) {
    PropsRun run("table compounds\nSubA\nMetB\nend_table\n0.4 FraX_SubA (-)\n");
    run.compounds.GETCOMPOUNDLIST();
    COMPOUNDPROPERTY p;
    // Element 0 of the mask belongs to compound 1. MetB is masked out, so its absent record is no
    // error and its value stays 0.
    const std::vector<bool> mask = {true, false};
    run.compounds.RDCOMPOUNDPROPERTY(p, "FraX", "(-)", 0.0, 1.0, &mask);
    EXPECT_DOUBLE_EQ(run.compounds.GETCOMPOUNDPROPERTY(p, 1), 0.4);
    EXPECT_DOUBLE_EQ(run.compounds.GETCOMPOUNDPROPERTY(p, 2), 0.0);
    EXPECT_EQ(run.log().find("FraX_MetB"), std::string::npos);
}

// The keyword is the property name, an underscore and the compound name without its padding. With
// no mask given, the record of SubA is required.
TEST(Compounds, MissingPropertyRecordNamesTheKeyword) {
    PropsRun run("table compounds\nSubA\nend_table\n");
    run.compounds.GETCOMPOUNDLIST();
    COMPOUNDPROPERTY p;
    const std::string err =
        run.errorOf([&] { run.compounds.RDCOMPOUNDPROPERTY(p, "KomSed", "(L.kg-1)"); });
    EXPECT_NE(err.find("Cannot find record KomSed_SubA"), std::string::npos) << err;
}

TEST(Compounds, GetOnAPropertyNeverCreatedCreatesItWithZeros) {
    PropsRun run(TwoCompounds);
    run.compounds.GETCOMPOUNDLIST();
    COMPOUNDPROPERTY p;
    EXPECT_DOUBLE_EQ(run.compounds.GETCOMPOUNDPROPERTY(p, 2), 0.0);
    EXPECT_TRUE(p.created);
    run.compounds.SETCOMPOUNDPROPERTY(p, 2, 7.5);
    EXPECT_DOUBLE_EQ(run.compounds.GETCOMPOUNDPROPERTY(p, 2), 7.5);
    // Destroying drops the values as well as the flag: the next read creates the property afresh
    // and gives 0, not the earlier 7.5.
    run.compounds.DESTROYCOMPOUNDPROPERTY(p);
    EXPECT_FALSE(p.created);
    EXPECT_DOUBLE_EQ(run.compounds.GETCOMPOUNDPROPERTY(p, 2), 0.0);
}

TEST(Compounds, IndexOutsideAnArrayStopsTheRunNamingTheArray) {
    PropsRun run(TwoCompounds);
    run.compounds.GETCOMPOUNDLIST();
    COMPOUNDPROPERTY p;
    // Index 1 would be valid in a created property. Unlike reading, setting does not create the
    // array, so it stops here.
    EXPECT_NE(run.errorOf([&] { run.compounds.SETCOMPOUNDPROPERTY(p, 1, 1.0); }).find("CMP"),
              std::string::npos);
    WATERLAYERCOMPOUNDPROPERTY w;  // no water body: zero segments
    EXPECT_NE(
        run.errorOf([&] { run.compounds.GETWATERLAYERCOMPOUNDPROPERTY(w, 1, 1); }).find("SEGCMP"),
        std::string::npos);
}

// Every index of every layout is checked below 1 and above its bound, reading and writing;
// a cell inside the bounds is the one the layout places there (first index fastest).
TEST(Compounds, EveryIndexOfEveryLayoutIsChecked) {
    // The run has no water body, so the layouts are sized by hand: 3 x 2, 4 x 2 and 4 x 3 x 2
    // cells. Setting created keeps these sizes from being replaced on the first read.
    PropsRun run(TwoCompounds);
    run.compounds.GETCOMPOUNDLIST();
    COMPOUNDS& c = run.compounds;
    WATERLAYERCOMPOUNDPROPERTY w;
    w.ns = 3;
    w.nc = 2;
    w.SEGCMP.assign(6, 0.0);
    w.created = true;
    SEDIMENTCOMPOUNDPROPERTY s;
    s.nl = 4;
    s.nc = 2;
    s.LAYCMP.assign(8, 0.0);
    s.created = true;
    SEDIMENTWATLAYCOMPOUNDPROPERTY x;
    x.nl = 4;
    x.ns = 3;
    x.nc = 2;
    x.LAYSEGCMP.assign(24, 0.0);
    x.created = true;
    COMPOUNDPROPERTY p;

    c.SETWATERLAYERCOMPOUNDPROPERTY(w, 3, 2, 7.0);
    // Segment 3 of compound 2 lies at (3 - 1) + (2 - 1) x 3 = 5, the last of the 6 cells.
    EXPECT_EQ(w.SEGCMP[2 + 3], 7.0);
    EXPECT_EQ(c.GETWATERLAYERCOMPOUNDPROPERTY(w, 3, 2), 7.0);
    c.SETSEDIMENTCOMPOUNDPROPERTY(s, 2, 2, 5.0);
    EXPECT_EQ(s.LAYCMP[1 + 4], 5.0);
    EXPECT_EQ(c.GETSEDIMENTCOMPOUNDPROPERTY(s, 2, 2), 5.0);
    c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(x, 2, 3, 2, 4.0);
    // Layer 2, segment 3, compound 2: 1 + 2 x 4 + 1 x 12 = 21, where 12 is the 4 x 3 cells of one
    // compound.
    EXPECT_EQ(x.LAYSEGCMP[1 + 2 * 4 + 12], 4.0);
    EXPECT_EQ(c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(x, 2, 3, 2), 4.0);
    // A column starts at layer 1 of its segment and compound: 2 x 4 + 12 = 20, one cell before the
    // value just set.
    EXPECT_EQ(c.SEDIMENTWATLAYCOMPOUNDCOLUMN(x, 3, 2), x.LAYSEGCMP.data() + 20);
    // This read must precede the set, since it creates p; the CMP cases below also rely on p
    // having its two cells.
    EXPECT_EQ(c.GETCOMPOUNDPROPERTY(p, 2), 0.0);
    c.SETCOMPOUNDPROPERTY(p, 2, 3.0);
    EXPECT_EQ(p.CMP[1], 3.0);

    struct Case {
        const char* array;
        std::function<void()> access;
    };
    // One index at a time is wrong and the others are valid. Checking only the final offset would
    // not do: segment 4 of compound 1 in SEGCMP gives offset 3, which is inside the array but
    // belongs to segment 1 of compound 2.
    const std::vector<Case> outside = {
        {"CMP", [&] { c.GETCOMPOUNDPROPERTY(p, 0); }},
        {"CMP", [&] { c.GETCOMPOUNDPROPERTY(p, 3); }},
        {"CMP", [&] { c.SETCOMPOUNDPROPERTY(p, 3, 1.0); }},
        {"SEGCMP", [&] { c.GETWATERLAYERCOMPOUNDPROPERTY(w, 0, 1); }},
        {"SEGCMP", [&] { c.GETWATERLAYERCOMPOUNDPROPERTY(w, 4, 1); }},
        {"SEGCMP", [&] { c.GETWATERLAYERCOMPOUNDPROPERTY(w, 1, 0); }},
        {"SEGCMP", [&] { c.GETWATERLAYERCOMPOUNDPROPERTY(w, 1, 3); }},
        {"SEGCMP", [&] { c.SETWATERLAYERCOMPOUNDPROPERTY(w, 4, 1, 1.0); }},
        {"SEGCMP", [&] { c.SETWATERLAYERCOMPOUNDPROPERTY(w, 1, 3, 1.0); }},
        {"LAYCMP", [&] { c.GETSEDIMENTCOMPOUNDPROPERTY(s, 0, 1); }},
        {"LAYCMP", [&] { c.GETSEDIMENTCOMPOUNDPROPERTY(s, 5, 1); }},
        {"LAYCMP", [&] { c.GETSEDIMENTCOMPOUNDPROPERTY(s, 1, 3); }},
        {"LAYCMP", [&] { c.SETSEDIMENTCOMPOUNDPROPERTY(s, 5, 1, 1.0); }},
        {"LAYCMP", [&] { c.SETSEDIMENTCOMPOUNDPROPERTY(s, 1, 0, 1.0); }},
        {"LAYSEGCMP", [&] { c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(x, 5, 1, 1); }},
        {"LAYSEGCMP", [&] { c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(x, 1, 4, 1); }},
        {"LAYSEGCMP", [&] { c.GETSEDIMENTWATLAYCOMPOUNDPROPERTY(x, 1, 1, 3); }},
        {"LAYSEGCMP", [&] { c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(x, 0, 1, 1, 1.0); }},
        {"LAYSEGCMP", [&] { c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(x, 1, 0, 1, 1.0); }},
        {"LAYSEGCMP", [&] { c.SETSEDIMENTWATLAYCOMPOUNDPROPERTY(x, 1, 1, 0, 1.0); }},
        {"LAYSEGCMP", [&] { c.SEDIMENTWATLAYCOMPOUNDCOLUMN(x, 4, 1); }},
        {"LAYSEGCMP", [&] { c.SEDIMENTWATLAYCOMPOUNDCOLUMN(x, 1, 3); }},
    };
    // The error text can grow from one access to the next, so only the part beyond the length
    // already seen is searched. Otherwise an earlier message for the same array could satisfy a
    // later case.
    std::size_t seen = 0;
    for (std::size_t k = 0; k < outside.size(); ++k) {
        SCOPED_TRACE(k);
        const std::string err = run.errorOf(outside[k].access);
        const std::string fresh = err.size() > seen ? err.substr(seen) : err;
        seen = err.size();
        // The words before the name and the newline after it make the match exact; CMP alone would
        // also be found within SEGCMP.
        EXPECT_NE(
            fresh.find(std::string("Index out of bounds for array ") + outside[k].array + "\n"),
            std::string::npos)
            << fresh;
    }
}

TEST(Compounds, StoreOffsetRunsTheFirstIndexFastest) {
    EXPECT_EQ(storeOffset({1, 1, 1}, {3, 2, 2}), 0);
    EXPECT_EQ(storeOffset({2, 1, 1}, {3, 2, 2}), 1);
    EXPECT_EQ(storeOffset({1, 2, 1}, {3, 2, 2}), 3);
    // The strides are 1, 3 and 3 x 2 = 6, so the last cell is 2 + 3 + 6 = 11 of 12.
    EXPECT_EQ(storeOffset({3, 2, 2}, {3, 2, 2}), 11);
    // Unchecked, this would give 3, the cell of {1, 2, 1}; an index outside its own bound gives -1
    // instead.
    EXPECT_EQ(storeOffset({4, 1, 1}, {3, 2, 2}), -1);
    EXPECT_EQ(storeOffset({0}, {3}), -1);
}

}  // namespace
}  // namespace limnex::test
