#pragma once
// A water body whose hydraulics the test sets directly, with the modules the transport
// schemes read, for driving the integration step by step.

#include <sstream>
#include <string>

#include "../properties/props_fixture.h"
#include "integration/watlayflux.h"

namespace limnex::test {

struct SchemeSetup {
    int numSeg = 20;
    double len = 20.0;          // m
    double timStpWat = 600.0;   // s
    double timStpSed = 600.0;   // s
    double cofDisPhsInp = 0.0;  // m2.d-1
    std::string optDis = "Input";
    double conSus = 0.0;     // g.m-3
    double komSusSol = 0.0;  // L.kg-1
    double expFreSusSol = 1.0;
    double amaMph = 0.0;                               // g.m-2
    double cofSorMph = 0.0;                            // L.kg-1
    double widWatSys = 1.0;                            // m
    std::string sedimentProfile = "0.01 2\n0.04 2\n";  // ThiHor NumLay rows
    double cofDifWatRef = 0.0;                         // m2.d-1
    double thetaSat = 0.5;
    double komSed = 0.0;  // L.kg-1
    double expFreSed = 1.0;
    double conWatSpg = 0.0;   // g.m-3
    double preVapRef = 0.0;   // Pa
    double temRefVap = 20.0;  // C
    double conAir = 0.0;      // kg.m-3
    double molEntVap = 0.0;   // kJ.mol-1
    double slbWatRef = 1e9;   // mg.L-1
    double molEntSlb = 0.0;   // kJ.mol-1
    std::string optFloWat = "Constant";
    std::string systemType = "WaterCourse";
    std::string optLoa = "DriftOnly";
    std::string optTimStp = "Input";
    std::string optInp = "Hourly";
    std::string extra;
};

inline std::string schemeInput(const SchemeSetup& s) {
    auto num = [](double v) {
        std::ostringstream text;
        text.precision(17);
        text << v;
        return text.str();
    };
    return "table compounds\nSUB\nend_table\nOnLine OptHyd\n" + s.optInp +
           " OptInp\nDitch WaterbodyID\ng12.5 RealFormat\n"
           "table WaterBody\nLen NumSeg WidWatSys SloSidWatSys DepWatDefPer DepWatSysBot\n(m) (-) "
           "(m) (-) (m) (m)\n" +
           num(s.len) + " " + std::to_string(s.numSeg) + " " + num(s.widWatSys) +
           " 0.0 0.1 0.1\nend_table\n" + "table SedimentProfile\nThiHor NumLay\n(m)\n" +
           s.sedimentProfile + "end_table\n" +
           "None OutputDepths\nAll OptOutputDistances\n"
           "Input OptSedProperties\n"
           "table interpolate SedimentProperties\nz Rho CntOm ThetaSat CofDifRel\n"
           "(kg.m-3) (kg.kg-1) (m3.m-3) (-)\n0.0 800 0.05 " +
           num(s.thetaSat) + " 1.0\nend_table\n" +
           "table interpolate DispersionLength\nz LenDisSedLiq\n(m)\n0.0 0.01\nend_table\n" +
           num(s.cofDifWatRef) + " CofDifWatRef_SUB (m2.d-1)\n" + num(s.komSed) +
           " KomSed_SUB (L.kg-1)\n" + num(s.expFreSed) +
           " ExpFreSed_SUB (-)\n1 ConLiqRefSed_SUB (mg.L-1)\n" + num(s.conWatSpg) +
           " ConWatSpg (g.m-3)\n" + s.optTimStp + " OptTimStp\n" + num(s.timStpWat) +
           " TimStpWat (s)\n" + num(s.timStpSed) + " TimStpSed (s)\n" + s.optDis + " OptDis\n" +
           num(s.cofDisPhsInp) + " CofDisPhsInp (m2.d-1)\n" + num(s.conSus) + " ConSus (g.m-3)\n" +
           "0.1 CntOmSusSol (kg.kg-1)\n" + num(s.amaMph) + " AmaMphWatLay (g.m-2)\n" +
           num(s.komSusSol) + " KomSusSol_SUB (L.kg-1)\n" + num(s.expFreSusSol) +
           " ExpFreSusSol_SUB (-)\n1 ConLiqRefSusSol_SUB (mg.L-1)\n" + num(s.cofSorMph) +
           " CofSorMph_SUB (L.kg-1)\n"
           "0 ConSysWatIni (g.m-3)\n" +
           num(s.conAir) + " ConAir (kg.m-3)\n" + s.optFloWat + " OptFloWat\n" + s.systemType +
           " OptWaterSystemType\n" + s.optLoa +
           " OptLoa\n"
           "300 MolMas_SUB (g.mol-1)\n" +
           num(s.preVapRef) + " PreVapRef_SUB (Pa)\n" + num(s.temRefVap) + " TemRefVap_SUB (C)\n" +
           num(s.molEntVap) + " MolEntVap_SUB (kJ.mol-1)\n" + num(s.slbWatRef) +
           " SlbWatRef_SUB (mg.L-1)\n20 TemRefSlb_SUB (C)\n" + num(s.molEntSlb) +
           " MolEntSlb_SUB (kJ.mol-1)\n10 TemWatIni (C)\n" + s.extra;
}

// schemeInput(setup) with a second compound, MET, whose every input is that of SUB.
inline std::string twoCompounds(const SchemeSetup& setup) {
    std::istringstream lines(schemeInput(setup));
    std::string input, line;
    while (std::getline(lines, line)) {
        input += line + "\n";
        if (line == "SUB") input += "MET\n";
        const std::size_t name = line.find("_SUB ");
        if (name != std::string::npos) input += line.replace(name, 5, "_MET ") + "\n";
    }
    return input;
}

// Uniform flow: every segment has cross-section area (m2) and every boundary discharge q
// (m3.s-1), at the old, current and time-weighted levels.
class SchemeRun {
  public:
    explicit SchemeRun(const SchemeSetup& setup) : SchemeRun(schemeInput(setup)) {}
    // The run of an input text, e.g. schemeInput with changes.
    explicit SchemeRun(const std::string& input) : run(input) {
        run.shell.CALLINGPROGRAM = CallingProgram::Soram;
        run.compounds.GETCOMPOUNDLIST();
        run.buildWaterBody();
        run.timer.GETNUMTIMSTPWAT();
    }

    void hydraulics(double area, double q, double width = 1.0) {
        WATERLAYER& w = run.waterLayer;
        HYDROLOGY& h = run.hydrology;
        auto& s = h.wl;
        for (WATERLAYERPROPERTY* p :
             {&s.CROSECAREA, &s.CROSECAREAOLD, &s.CROSECAREATIMPLUSHLF, &s.CROSECAREABOU,
              &s.CROSECAREABOUOLD, &s.CROSECAREABOUTIMPLUSHLF, &s.WIDWATSYSSURTIMPLUSHLF,
              &s.WIDWATSYSSUR, &s.WIDWATSYSSUROLD, &s.QBOU, &s.QBOUOLD, &s.QBOUTIMPLUSHLF,
              &s.DEPWAT, &s.DEPWATOLD}) {
            w.CREATEWATERLAYERPROPERTY(*p);
            for (int i = 0; i <= w.GETNUMSEG(); ++i) w.SETWATERLAYERPROPERTY(*p, i, area);
        }
        for (WATERLAYERPROPERTY* p :
             {&s.WIDWATSYSSURTIMPLUSHLF, &s.WIDWATSYSSUR, &s.WIDWATSYSSUROLD})
            for (int i = 0; i <= w.GETNUMSEG(); ++i) w.SETWATERLAYERPROPERTY(*p, i, width);
        for (WATERLAYERPROPERTY* p : {&s.QBOU, &s.QBOUOLD, &s.QBOUTIMPLUSHLF})
            for (int i = 0; i <= w.GETNUMSEG(); ++i) w.SETWATERLAYERPROPERTY(*p, i, q);
        SEDIMENT& sed = run.sediment;
        for (SEDIMENTPROPERTY* p : {&h.sd.FLVSED, &h.sd.LENPERSEDBOU, &h.sd.LENPERSED}) {
            sed.CREATESEDIMENTPROPERTY(*p);
            for (int b = 0; b <= sed.GETNUMLAY(); ++b)
                sed.SETSEDIMENTPROPERTY(*p, b, p == &h.sd.FLVSED ? 0.0 : 1.0);
        }
        fluxes.UPDATECOFDISPHSOLD();
        fluxes.UPDATECOFDISPHS();
        run.fluxes.UPDATECOFDIFLIQSED();
    }

    // The first call of each scheme (which creates the levels), then the given
    // concentrations as the current level.
    void startWater() {
        run.compounds.CREATESEDIMENTWATLAYCOMPOUNDPROPERTY(run.conc.ConLiqSed);
        run.conc.UPDATECONLIQWATLAY();
    }
    void setWater(int seg, double c) {
        run.compounds.SETWATERLAYERCOMPOUNDPROPERTY(run.conc.ConLiqWatLay, seg, 1, c);
    }
    double water(int seg) { return run.conc.CONLIQWATLAY(seg, 1); }

    PropsRun run;
    WATERLAYERFLUXES& fluxes = *run.m.waterLayerFluxes;
};

// Three segments of 1 m with linear sorption to 100 g.m-3 of suspended solids at 1e-3 m3.g-1
// (F = 0.1).
inline SchemeSetup linearSolidsReach() {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.conSus = 100.0;
    setup.komSusSol = 10000.0;
    return setup;
}

// Three still segments of 1 m with 0.0005 m2.s-1 of dispersion and Freundlich sorption
// K = 0.01 (c / 1)^-0.3 m3.g-1 to 50 g.m-3 of suspended solids (F(c) = 0.5 c^-0.3).
inline SchemeSetup freundlichStillReach() {
    SchemeSetup setup;
    setup.numSeg = 3;
    setup.len = 3.0;
    setup.cofDisPhsInp = 0.0005 * 86400.0;
    setup.conSus = 50.0;
    setup.komSusSol = 100000.0;
    setup.expFreSusSol = 0.7;
    return setup;
}

// A still pond of two segments of 0.5 m2 and 5000 m2 of surface, fed by a run-off model's file
// of 7.2 mg.m-2.h-1: runoffPond() is its input, startRunoffPond() reads the file up to the
// first water step and takes the scheme's first step.
inline SchemeSetup runoffPond() {
    SchemeSetup setup;
    setup.numSeg = 2;
    setup.optFloWat = "Variable";
    setup.systemType = "Pond";
    setup.optLoa = "PRZM";
    setup.extra = "table Soil\nrunoff.r2l\nend_table\n0 RatInfDir (-)\n";
    return setup;
}
inline void startRunoffPond(SchemeRun& s) {
    writeFile("runoff.r2l",
              "* run-off\n*  Chemical: SUB\n01-Jan-2000-01h00 3.6 7.2 5 1.8 1.44\n"
              "01-Jan-2000-02h00 3.6 7.2 5 1.8 1.44\n");
    s.hydraulics(0.5, 0.0);
    HYDROLOGY& h = s.run.hydrology;
    s.run.waterLayer.SETWATERSYSTEMPROPERTY(h.ws.AREASURPND, 5000.0);
    int purpose = 19;
    h.OPENPRZMFILE(purpose);
    s.fluxes.UPDATEPRZMFLUXES();
    s.fluxes.UPDATEPRZMFLUXES();
    s.fluxes.UPDATEDELFLMLAT(6, OptLoa::Przm);
    s.fluxes.UPDATEFLMLAT(1, OptLoa::Przm);
    s.startWater();
}

}  // namespace limnex::test
