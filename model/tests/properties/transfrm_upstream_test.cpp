#include <gtest/gtest.h>

#include "props_fixture.h"

// The fraction of a product formed in the treated upstream catchment: read only for a
// water course with upstream input and only for the products the parent forms in water.
namespace limnex::test {
namespace {

// SUB forms MET1 in water; MET2 is formed only from MET1, so the parent forms MET1 alone.
std::string upstreamInput(const std::string& system, const std::string& upsInp,
                          const std::string& fractions,
                          const std::string& rows = "0.71 SUB -> MET1\n0.5 MET1 -> MET2\n") {
    std::string in = "table compounds\nSUB\nMET1\nMET2\nend_table\n" + system +
                     " OptWaterSystemType\n" + upsInp + " OptUpsInp\n" +
                     "300 MolMas_SUB (g.mol-1)\n250 MolMas_MET1 (g.mol-1)\n"
                     "200 MolMas_MET2 (g.mol-1)\n"
                     "table FraPrtDauWat (mol.mol-1)\n" +
                     rows + "end_table\n";
    for (const char* c : {"SUB", "MET1", "MET2"}) {
        in += std::string("10 DT50WatRef_") + c + " (d)\n";
        in += std::string("20 TemRefTraWat_") + c + " (C)\n";
        in += std::string("0 MolEntTraWat_") + c + " (kJ.mol-1)\n";
    }
    return in + fractions;
}

// The log echo of one value read with the unit "(-)".
std::string echo(const std::string& keyword, const std::string& value) {
    return std::string(20 - keyword.size(), ' ') + keyword + " " + std::string(15, ' ') + "(-) " +
           value + "\n";
}

TEST(TransformationUpstream, OnlyTheParentsWaterProductsReadTheirFraction) {
    struct Case {
        CallingProgram callingProgram;
        const char* system;
        const char* upsInp;
        bool read;
    } cases[] = {
        {CallingProgram::Zentro, "WaterCourse", "Yes", true},
        {CallingProgram::Zentro, "WaterCourse", "No", false},
        {CallingProgram::Zentro, "Pond", "Yes", false},
        {CallingProgram::Zentro, "Constant", "Yes", false},
        {CallingProgram::Velmor, "WaterCourse", "Yes", false},
        {CallingProgram::Soram, "WaterCourse", "Yes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(codeValue(c.callingProgram)) + " " + c.system + " " + c.upsInp);
        // Only MET1 has a record; SUB and MET2 need none, and an out-of-range MET2 record is
        // never looked at.
        PropsRun run(upstreamInput(c.system, c.upsInp,
                                   "0.3 FraMetForUps_MET1 (-)\n5 FraMetForUps_MET2 (-)\n"));
        run.shell.CALLINGPROGRAM = c.callingProgram;
        run.compounds.GETCOMPOUNDLIST();
        run.transformation.UPDATEVMRFORWAT();
        EXPECT_DOUBLE_EQ(run.transformation.FRAMETFORUPS(1), 0.0);
        EXPECT_DOUBLE_EQ(run.transformation.FRAMETFORUPS(2), c.read ? 0.3 : 0.0);
        EXPECT_DOUBLE_EQ(run.transformation.FRAMETFORUPS(3), 0.0);
        const std::string log = run.log();
        EXPECT_EQ(log.find(echo("FraMetForUps_MET1", " 0.30000    ")) != std::string::npos, c.read)
            << log;
        EXPECT_EQ(log.find("FraMetForUps_SUB"), std::string::npos) << log;
        EXPECT_EQ(log.find("FraMetForUps_MET2"), std::string::npos) << log;
    }
}

TEST(TransformationUpstream, BadFractionOfAProductStopsTheRun) {
    struct Case {
        const char* record;
        const char* expected;
    } cases[] = {
        {"1.5 FraMetForUps_MET1 (-)\n",
         "FATAL: value > maximum\nThe maximum value is:       1.0000000\n"
         "Variable name is: FraMetForUps_MET1\n"},
        {"-0.5 FraMetForUps_MET1 (-)\n",
         "FATAL: value < minimum\nInput was:  -0.5000000    ; the mimimum value is:    "
         "0.000000\nVariable name is: FraMetForUps_MET1\n"},
        {"0.3 FraMetForUps_SUB (-)\n", "Cannot find record FraMetForUps_MET1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        PropsRun run(upstreamInput("WaterCourse", "Yes", c.record));
        run.shell.CALLINGPROGRAM = CallingProgram::Zentro;
        run.compounds.GETCOMPOUNDLIST();
        const std::string err = run.errorOf([&] { run.transformation.UPDATEVMRFORWAT(); });
        EXPECT_EQ(err.substr(0, std::string(c.expected).size()), c.expected) << err;
    }
}

// The mask follows the parent's row of the water table: a zero fraction forms nothing, and
// the sediment table plays no part.
TEST(TransformationUpstream, TheMaskFollowsTheParentsWaterFractions) {
    struct Case {
        const char* rows;
        bool met1, met2;
    } cases[] = {
        {"0.71 SUB -> MET1\n0.0 SUB -> MET2\n", true, false},
        {"0.71 SUB -> MET1\n0.2 SUB -> MET2\n", true, true},
        {"0.5 MET1 -> MET2\n", false, false},
        {"0.3 SUB -> MET2\n0.5 MET1 -> MET2\n", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        std::string records;
        if (c.met1) records += "0.4 FraMetForUps_MET1 (-)\n";
        if (c.met2) records += "0.6 FraMetForUps_MET2 (-)\n";
        PropsRun run(upstreamInput("WaterCourse", "Yes", records, c.rows));
        run.shell.CALLINGPROGRAM = CallingProgram::Zentro;
        run.compounds.GETCOMPOUNDLIST();
        run.transformation.UPDATEVMRFORWAT();
        EXPECT_DOUBLE_EQ(run.transformation.FRAMETFORUPS(1), 0.0);
        EXPECT_DOUBLE_EQ(run.transformation.FRAMETFORUPS(2), c.met1 ? 0.4 : 0.0);
        EXPECT_DOUBLE_EQ(run.transformation.FRAMETFORUPS(3), c.met2 ? 0.6 : 0.0);
    }
}

// The bounds are inclusive.
TEST(TransformationUpstream, FractionsAtTheBoundsAreAccepted) {
    for (const char* value : {"0", "1"}) {
        PropsRun run(
            upstreamInput("WaterCourse", "Yes", std::string(value) + " FraMetForUps_MET1 (-)\n"));
        run.shell.CALLINGPROGRAM = CallingProgram::Zentro;
        run.compounds.GETCOMPOUNDLIST();
        run.transformation.UPDATEVMRFORWAT();
        EXPECT_DOUBLE_EQ(run.transformation.FRAMETFORUPS(2), std::stod(value));
    }
}

}  // namespace
}  // namespace limnex::test
