#pragma once
// HYDROLOGY: the hydraulic state of the water layer and its driver. At start-up it builds
// the water body and the initial flow; in the hydrology phase it computes the flow in
// sub-steps and writes <run id>.hyd; in the later phases it replays that file. It also
// holds the lateral water fluxes, the sediment-side geometry, the water-balance volumes and
// the coefficient store of the transport schemes.
//
// Per-segment quantities are WATERLAYERPROPERTY records in `wl` (index 0..NumSeg), scalars
// WATERSYSTEMPROPERTY records in `ws`, per-layer quantities SEDIMENTPROPERTY records in
// `sd`. Other modules write them through WATERLAYER/SEDIMENT set operations and read them
// through the accessor of the same name (HYDROLOGY::DEPWAT(i) reads wl.DEPWAT).

#include <cstdint>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hydrology/loading_files.h"
#include "hydrology/stored_records.h"
#include "shell/codes.h"
#include "shell/compound_stores.h"
#include "shell/fortran_read.h"
#include "shell/modules.h"
#include "waterbody/sediment.h"
#include "waterbody/watlay.h"

namespace limnex {

// clang-format off
// Per-segment (and per-boundary) quantities.
#define LIMNEX_HYDR_SEGMENT_QUANTITIES(X) \
    X(QBOU) X(QBOUOLD) X(QBOUNEW) X(DELQBOU) X(QBOUTIMPLUSHLF) \
    X(DEPWAT) X(DEPWATOLD) X(DEPWATNEW) X(DELDEPWAT) \
    X(CROSECAREA) X(CROSECAREAOLD) X(CROSECAREANEW) X(CROSECAREATIMPLUSHLF) \
    X(CROSECAREABOU) X(CROSECAREABOUOLD) X(CROSECAREABOUTIMPLUSHLF) \
    X(WIDWATSYSSUR) X(WIDWATSYSSUROLD) X(WIDWATSYSSURTIMPLUSHLF) X(VELWATFLW) \
    X(QDRA) X(QRNF) X(VVRLIQDRAREPCHA) X(VVRLIQRNFREPCHA) \
    X(VVRLIQDRA) X(VVRLIQDRAOLD) X(DELVVRLIQDRA) X(VVRLIQDRAHR) \
    X(VVRLIQRNF) X(VVRLIQRNFOLD) X(DELVVRLIQRNF) X(VVRLIQRNFHR) \
    X(FLVWATLAYPRC) X(FLVWATLAYEVP) X(COFDISPHS) X(COFDISPHSOLD) X(LOADRF) \
    X(QBOUCUM) X(COFDISPHSCUM) X(VVRLIQDRACUM) X(VVRLIQRNFCUM) \
    X(WLDDCAP) X(WRDDCAP) X(WLDDTRA) X(WRDDTRA) X(WLDDVOL) X(WRDDVOL) \
    X(WLDDSEDADV) X(WRDDSEDADV) X(WLDDSEDDIF) X(WRDDSEDDIF) \
    X(WLDDADVXMINHLF) X(WRDDADVXMINHLF) X(WLDDADVXPLUSHLF) X(WRDDADVXPLUSHLF) \
    X(WLDDDISXMINHLF) X(WRDDDISXMINHLF) X(WLDDDISXPLUSHLF) X(WRDDDISXPLUSHLF) \
    X(WLODADV) X(WRODADV) X(WLODDIS) X(WRODDIS) X(WLBDADV) X(WRBDADV) X(WLBDDIS) X(WRBDDIS) \
    X(WRVLOADRF) X(WRVLOAATMDEP) X(WRVLOADRA) X(WRVLOADRAUPBOU) X(WRVLOARNF) \
    X(WRVLOARNFUPBOU) X(WRVVOL) X(WRVSEDADV) X(WRVSEDDIF) X(WRVFOR) \
    X(WLOD) X(WLDD) X(WLBD) X(WROD) X(WRDD) X(WRBD) X(WRV)

// Scalars whose accessor returns the stored value.
#define LIMNEX_HYDR_SCALAR_QUANTITIES(X) \
    X(VELWATFLWBAS) X(AREASURPNDINP) X(AREASURPND) X(QBASPNDINP) X(QBASPND) \
    X(HGTCREPND) X(WIDCREPND) X(DEPWATCREPND) X(AREAERSSURPNDINP) X(AREAERSSURPND) \
    X(DEPWATINI) X(DEPPND) X(COFRATSPGINP) X(COFRATSPG) X(DEPWATSPGMIN) X(FLWWATSPG) \
    X(QLATLENSYS) X(WIDFLDDRA) X(WIDFLDRNF) X(WIDFLDERS) X(AREAPNTINP) \
    X(QBOUUPSWATCRS) X(QBOUUPSWATCRSINP) X(QBOUUPSWATCRSINPOLD) X(VVRLIQPNT) X(VVRLIQPNTOLD) \
    X(QCREWATCRS) X(QCREWATCRSHR) X(DEPWATCREWATCRS) X(DEPWATLAG) \
    X(DEPWATREPCHA) X(DEPWATREPCHAUNI) X(NUMFRO) X(DEPWATREPCHAUPS) X(DEPWATREPCHADOS) \
    X(QREPCHA) X(THILAYWATCRETOP) X(DEPWATCRE) X(CROSECAREASEDERS) X(THILAYERS) X(THILAYTGT) \
    X(VOLERRWATLAY) X(WIDWATSYSSURAVG) X(COFDISFIS) X(DEPWATINP)

// Per-layer quantities of the sediment column.
#define LIMNEX_HYDR_LAYER_QUANTITIES(X) \
    X(LENPERSEDBOU) X(LENPERSED) X(FLVSED) X(TEMSED) X(FACNUMSEDBOU) \
    X(SLDDCAP) X(SRDDCAP) X(SLDDTRA) X(SRDDTRA) X(SLDDADV) X(SRDDADV) \
    X(SLDDADVZMINHLF) X(SRDDADVZMINHLF) X(SLDDADVZPLUSHLF) X(SRDDADVZPLUSHLF) \
    X(SLDDDISZMINHLF) X(SRDDDISZMINHLF) X(SLDDDISZPLUSHLF) X(SRDDDISZPLUSHLF) \
    X(SLODADV) X(SRODADV) X(SLODDIS) X(SRODDIS) X(SLBDADV) X(SRBDADV) X(SLBDDIS) X(SRBDDIS) \
    X(SRVADV) X(SRVDIS) X(SRVLOAERS) X(SRVFOR) \
    X(SLOD) X(SLDD) X(SLBD) X(SROD) X(SRDD) X(SRBD) X(SRV)
// clang-format on

#define LIMNEX_HYDR_DECLARE_SEG(n) WATERLAYERPROPERTY n;
#define LIMNEX_HYDR_DECLARE_SYS(n) WATERSYSTEMPROPERTY n;
#define LIMNEX_HYDR_DECLARE_LAY(n) SEDIMENTPROPERTY n;
struct HydrSegmentStore {
    LIMNEX_HYDR_SEGMENT_QUANTITIES(LIMNEX_HYDR_DECLARE_SEG)
    WATERLAYERPROPERTY FACNUMWATLAYBOU;
};
struct HydrScalarStore {
    LIMNEX_HYDR_SCALAR_QUANTITIES(LIMNEX_HYDR_DECLARE_SYS)
};
struct HydrLayerStore {
    LIMNEX_HYDR_LAYER_QUANTITIES(LIMNEX_HYDR_DECLARE_LAY)
};
#undef LIMNEX_HYDR_DECLARE_SEG
#undef LIMNEX_HYDR_DECLARE_SYS
#undef LIMNEX_HYDR_DECLARE_LAY

class HYDROLOGY {
  public:
    explicit HYDROLOGY(Modules& m);

    // ---- Driver (status 1 initialise, 2 shell step, 3 next record, 4 print, 20 restart).
    void GETHYDROLOGICALSTATUS(Status status);

    // ---- Options and parameters.
    OptFloWat OPTFLOWAT();
    SystemKind OPTWATERSYSTEMTYPE();
    OptLoa OPTLOA();
    OptSys OPTSYS();
    OptUpsInp OPTUPSINP();
    void SETDELTIMHYD(double& step);
    // Stops a weir course of VELMOR or SORAM whose hydrology would step a day at a time.
    void refuseDailyWeirCourse();
    // Whether this run would refuse a weir course for its daily steps (VELMOR or SORAM, OptInp
    // Daily, the hydrology phase runs), whatever its OptWaterSystemType.
    bool dailyStepsRefuseWeirCourse();
    // The advice of a stop for a water system that a variable flow of this calling program
    // cannot take: the other systems it accepts under a variable flow and, where the loading
    // source runs under it, the constant flow, in this order or (constantFirst) the other.
    std::string variableFlowAdvice(bool constantFirst);
    double GETDELTIMHYD() const { return DELTIMHYD; }
    double QBASWATCRSINP();
    double AREAUPSWATCRS();
    double RATAREAUPSAPP();
    double XCRPWATSYSTOP();
    double XCRPWATSYSCEN();
    double DSTWEIWATCRS();
    double QBASREPCHA();
    double AREAUPSTRREPCHA();
    double WIDCREREPCHA();
    std::string repChannelInputs();
    // The backwater of the weir varies more over the water body than its one depth allows.
    [[noreturn]] void depthVariesAlongWaterBody();
    double HGTCREREPCHA();
    double WIDBOTREPCHA();
    double SLOSIDREPCHA();
    double SLOBOTREPCHA();
    double COFRGHREF();
    double COFVELHEA();
    double LENREPCHA();
    double RATINFDIR();
    double DEPWATDEFPER();
    double FACTHETAWATLAY() const { return 1.0; }
    double FACBETAWATLAY() const { return 0.5; }
    double FACTHETASED() const { return 1.0; }
    double FACBETASED() const { return 0.5; }

    // ---- Hydraulic state (the accessors are generated below).
    void UPDATECROSECAREA();
    void UPDATECROSECAREAOLD();
    void UPDATECROSECAREANEW();
    void UPDATECROSECAREABOU();
    void UPDATECROSECAREABOUOLD();
    void UPDATEWIDWATSYSSUR();
    void UPDATEWIDWATSYSSUROLD();
    void UPDATELENWETPERSUR();
    double LENWETPERSUR() const { return lenWetPerSur_; }
    void UPDATEDELDEPWAT(int n);
    void UPDATEDELQBOU(int n);
    void UPDATEWATERSYSTEM();

    // ---- Representative channel, backwater curve and weir.
    void UPDATEREPRESENTATIVECHANNEL();
    void CALCUNIFLOWDEPTH();
    void CHECKSUBCRITFLOW();
    void CALCBCKWATCURVEDIRSTEP();
    double RGHMAN(double h);
    void UPDATEDEPWATCRE();
    void UPDATEQCREWATCRS();
    void UPDATEDEPWAT();
    void UPDATEQBOU();
    void UPDATEQCREHR();
    // The sub-steps after the first of a shell step of VELMOR and SORAM (see the driver).
    void advanceSteadySubSteps(int count);

    // ---- Lateral inflows and read times.
    void SETDELVVRLIQLAT(int n, OptLoa source);
    void UPDATEVVRLIQLAT(int k, OptLoa source);
    double TIMNXTRDHYDR() const { return timNxtRdHydr_; }
    void SETTIMNXTRDHYDR(double t) { timNxtRdHydr_ = t; }

    // ---- Sediment-side geometry and seepage.
    void UPDATELENPERSEDBOU();
    void UPDATELENPERSED();
    void UPDATECROSECAREASEDERS();
    int GETNUMLAYERS();
    int GETNUMLAYTGT();
    void UPDATEFLVSED();

    // ---- Flow, hydrology file and cumulatives.
    void UPDATEWATERFLOW();
    void WRITEHYDFILE();
    void RDHYDFILE(double t, Status status);
    void RDHYDRECORD(double t, Status status);
    // Ends the hydrology phase: the records written so far become <run id>.hyd. Until then
    // they stand in a scratch file, so a stopped run never leaves a file that looks whole.
    void CLOSEHYDFILE();
    void UPDATEHYDCUM();
    // `count` sub-steps of UPDATEHYDCUM at the current rates.
    void addToHydCum(int count);
    void RESETHYDCUM();
    void UPDATECUMWATBAL();
    // The run-off water that enters the flow at the current run-off fluxes (m3.s-1): what the
    // ZENTRO pond takes over its area and the ZENTRO water course over the strip of field
    // along each segment. The weir courses of VELMOR and SORAM take no run-off.
    double runoffInflow();

    // ---- Output variables.
    void PRINTDEPWAT();
    void PRINTVELWATFLW();
    void PRINTQBOU();
    void PRINTVVRLIQDRA();
    void PRINTVVRLIQRNF();
    void PRINTDEPWATREPCHA();
    void PRINTFLWWATSPG();
    void PRINTVOLERRWATLAY();
    void PRINTCOFDISCALC();
    void PRINTHYDROLOGICALSTATE();

    // ---- Coefficient store of the transport schemes.
    void UPDATEFACNUMWATLAYBOU();
    double FACNUMWATLAYBOU(int i) { return segValue(wl.FACNUMWATLAYBOU, i == 0 ? 1 : i); }

    // ---- Loading files written by other models (their readers live in this folder).
    // An opener takes a purpose code that tells which caller it serves; a record reader
    // reads the next record of its hydrology unit.
    void OPENKORVAFILE(int& purpose);
    void OPENMACROFILE(int& purpose);
    void OPENPRZMFILE(int& purpose);
    void OPENSORAMFILE(int& purpose);
    void OPENSOBEKFILE();
    void RDKORVARECORD();
    void RDMACRORECORD();
    void RDPRZMRECORD();
    void RDSOBEKRECORD();
    void RDSORAMRECORD();

    // ---- Accessors of the stores.
#define LIMNEX_HYDR_SEG_ACCESSOR(n) \
    double n(int i) {               \
        return segValue(wl.n, i);   \
    }
#define LIMNEX_HYDR_SYS_ACCESSOR(n) \
    double n() {                    \
        return sysValue(ws.n);      \
    }
#define LIMNEX_HYDR_LAY_ACCESSOR(n) \
    double n(int lay) {             \
        return layValue(sd.n, lay); \
    }
    LIMNEX_HYDR_SEGMENT_QUANTITIES(LIMNEX_HYDR_SEG_ACCESSOR)
    LIMNEX_HYDR_SCALAR_QUANTITIES(LIMNEX_HYDR_SYS_ACCESSOR)
    LIMNEX_HYDR_LAYER_QUANTITIES(LIMNEX_HYDR_LAY_ACCESSOR)
#undef LIMNEX_HYDR_SEG_ACCESSOR
#undef LIMNEX_HYDR_SYS_ACCESSOR
#undef LIMNEX_HYDR_LAY_ACCESSOR

    HydrSegmentStore wl;
    // Units, names and first-call flags of the loading-file readers.
    LoadingFileState loadingFiles;
    // Cumulative applied dispersion per boundary and compound: the balance adds to it, the
    // hydrology keeps its time stamp. COMPOUNDS creates it at its first use, when the
    // compound list is known.
    WATERLAYERCOMPOUNDPROPERTY COFDISCALCCUM;
    HydrScalarStore ws;
    HydrLayerStore sd;

    // Water-balance volumes (m3), shared directly with the balance.
    double VolIni = 0.0, VolPrv = 0.0, VolUps = 0.0, VolDwn = 0.0, VolDra = 0.0, VolPrc = 0.0,
           VolRun = 0.0;

    double DELTIMHYD = 0.0;  // hydrology sub-step (s)
    int numSubSteps = 0;     // sub-steps of the current shell step

  private:
    // The flow by system kind: the first call of UPDATEWATERFLOW initialises, later calls
    // advance one sub-step.
    void initialiseWaterFlow();
    void initialiseConstantFlow();
    void initialisePond();
    void initialiseWaterCourse();
    void initialiseZentroCourse();
    void initialiseWeirCourse();
    void stepPond();
    void stepMarelaPond();
    void stepCrestPond();
    void stepWaterCourse();
    void stepWeirCourse();
    void stepZentroCourse();
    void setLateralDischarges();
    void routeZentroCourse(bool hourlyLateral);
    void routeCourseDischarges(bool hourlyLateral);
    void updateCourseVelocities();
    // Constant flow: the input velocity at every segment and boundary, times its area.
    void setConstantDischarge();
    double segValue(WATERLAYERPROPERTY& p, int i);
    double sysValue(WATERSYSTEMPROPERTY& p);
    double layValue(SEDIMENTPROPERTY& p, int lay);
    void setSeg(WATERLAYERPROPERTY& p, int i, double v);
    void setSys(WATERSYSTEMPROPERTY& p, double v);
    double readParameter(WATERSYSTEMPROPERTY& p, bool& first, const char* keyword, const char* unit,
                         double minimum, double maximum);
    int readOption(int& value, const char* keyword, const char* options);
    // The cross-section's factors of the sediment lining's perimeter.
    struct LiningShape {
        bool known = false;
        double width = 0.0, slope = 0.0, depth = 0.0;  // the cross-section they belong to
        bool flat = false;                             // no side slope and no depth: the width
        double tangent = 0.0, root = 0.0;
        double perimeter(double z) const;
    };
    const LiningShape& liningShape();
    LiningShape lining_;
    void nextReadTime();
    // The end of every status that sets the hydraulic state: NaN or infinity in a depth or
    // a discharge, current or read ahead, ends the run.
    void checkHydrologicalState(double time);
    // The statuses of GETHYDROLOGICALSTATUS.
    void initialiseHydrology();
    void advanceShellStep();
    void readNextHydrologyRecord();
    void printAtPrintMoment();
    void restartHydrologyFile();
    void openHydrologyFile();
    // Lines of the header of <run id>.hyd: one for Marela, two for the other programs.
    int hydHeaderLines();
    // The stored <run id>.hyd against this run's clock, read from unit 26 after its header:
    // the state at the start and then one record per step, each dated with its time, each of
    // the number of values this run writes. Nothing when it holds the period; else why not
    // (the unit then stands anywhere in the file).
    std::optional<stored::Mismatch> storedHydMismatch();
    // A first record of another number of values than this run writes: the file was written
    // for another water body. Read from the unit's position (after the header).
    std::optional<stored::Mismatch> storedHydWaterBodyMismatch();
    // What keeps a record of <run id>.hyd from being replayed: its time, date and values, each
    // a number inside its range, as many as the calling program's layout holds.
    std::optional<std::string> hydRecordFault(std::string_view record);
    // Values of a record after its date that the reader takes, and the place of the depth
    // among them.
    std::size_t hydRecordValues();
    std::size_t hydDepthAt();
    // Values after its date of a record that this run writes (a pond of Marela adds the
    // weather's fluxes to those read), and what that number depends on, for the messages.
    std::size_t hydWrittenValues();
    std::string hydWrittenValuesText();
    void checkHydPeriodCovered();
    // Stops the run for a thickness of whole layers (ThiLayTgt, ThiLayErs: keyword, what it
    // is) that is no layer boundary, naming where it lies.
    [[noreturn]] void layerOffBoundary(const char* keyword, double thickness, const char* what);
    // OptHyd Automatic that found <run id>.hyd: it is reused when it holds this run's period,
    // else the hydrology runs again. With constant flow nothing is read back from the file.
    void settleAutomaticHydrology(bool variableFlow);
    void zeroDrainageForSoram();
    void openSources();
    void readSourceRecords();
    void writeHydHeader();
    void writeHydRecord(std::span<const double> values, const char* descriptor,
                        const char* lastDescriptor = nullptr);
    // A state whose record the reader would refuse (the fault as the reader names it) stops
    // the hydrology here, where it was computed, naming the date and the inputs behind it.
    [[noreturn]] void unstorableHydrology(const std::string& fault);
    // Why a Marela pond fell dry where its explicit seepage step overshoots, else empty.
    std::string seepageOvershoot();
    void printIntervalMean(WATERLAYERPROPERTY& cum, WATERLAYERPROPERTY& buffer,
                           WATERLAYERPROPERTY& prevCum, double& prevStamp, bool& first,
                           PrintSwitch& sw, const char* name, const char* unit, double rateScale,
                           WATERLAYERPROPERTY& current, double currentScale, double meanScale);
    void closeRepresentativeCurve(int n);
    // One sub-step of the depth at the weir, with the terms fixed over a shell step.
    struct WeirReachStep {
        double width, twoSlope, bottomDrop, length, lateral, upstream, crest, crestWidth, dt;
        double next(double depth) const;
        // The inflow of the reach: the lateral inflow over its length and the upstream one.
        double inflow() const;
        // The head over the crest at which the weir passes the inflow (0 for none).
        double passingHead() const;
        // The longest sub-step (s) that keeps the head over the crest between 0 and highest
        // (at least the passing head) from any head in that range; no finite number above 0
        // where the head stays at the crest or the reach holds no water there.
        double longestStep(double highest) const;
    };
    WeirReachStep weirReachStep();
    [[noreturn]] void weirBelowCrest(const WeirReachStep& step);
    std::string upstreamParts(const std::string& file);
    void refuseFlowWithoutDepth();
    // The weir reach's water surface is level with the water at the weir: a segment whose
    // bottom lies at or above it holds no water, and the run stops at the hydrology state of
    // this time.
    void checkWeirReachWet(double time);
    WATERLAYER& wlm();
    SEDIMENT& sdm();

    Modules& m_;

    // Options with their first-call flags (0 = not read yet).
    int optFloWat_ = 0, optWaterSystemType_ = 0, optLoa_ = 0, optSys_ = 0, optUpsInp_ = 0;
    bool firstSetDelTimHyd_ = true;
    WATERSYSTEMPROPERTY timStpHyd_;

    // Self-reading parameters.
    WATERSYSTEMPROPERTY qBasWatCrsInp_, areaUpsWatCrsInp_, ratAreaUpsApp_, xCrpWatSysTop_,
        dstWeiWatCrs_, qBasRepCha_, areaUpStrRepCha_, widCreRepCha_, hgtCreRepCha_, widBotRepCha_,
        sloSidRepCha_, sloBotRepCha_, cofRghRef_, cofVelHea_, lenRepCha_, ratInfDir_, widCreWatCrs_,
        hgtCreWatCrs_, sloBotWatCrs_, flwWatSpgInp_;
    bool firstQBasWatCrsInp_ = true, firstAreaUpsWatCrs_ = true, firstRatAreaUpsApp_ = true,
         firstXCrpWatSysTop_ = true, firstXCrpWatSysCen_ = true, firstDstWeiWatCrs_ = true,
         firstQBasRepCha_ = true, firstAreaUpStrRepCha_ = true, firstWidCreRepCha_ = true,
         firstHgtCreRepCha_ = true, firstWidBotRepCha_ = true, firstSloSidRepCha_ = true,
         firstSloBotRepCha_ = true, firstCofRghRef_ = true, firstCofVelHea_ = true,
         firstLenRepCha_ = true, firstRatInfDir_ = true;
    double xCrpWatSysCen_ = 0.0;

    // State of the flow routines.
    bool firstWaterFlow_ = true;
    bool firstDepWatCre_ = true;
    bool firstUpdateDepWat_ = true;
    bool firstQCreWatCrs_ = true;
    bool firstQCreHr_ = true;
    double depWatCrePrev_ = 0.0;
    // The highest head over the crest at which the weir has passed an inflow of the run: the
    // head of a run in short enough sub-steps never rose above it.
    double headPassingMax_ = 0.0;
    double lenWetPerSur_ = 0.0;
    double LENWETPERDEF = 0.0;
    double rghManPrev_ = 0.0;
    bool firstSetDelVvrLiqLat_ = true;
    double timNxtRdHydr_ = 0.0;

    // The cells UPDATEWATERSYSTEM reads and writes every water step, taken while the
    // water layer's stores stay as they were made (WATERLAYER::STORECHANGES) for NumSeg
    // segments.
    struct WaterSystemCells {
        double *h, *hOld, *dh, *q, *qOld, *dq, *aOld, *a, *aBouOld, *aBou, *bOld, *b, *aHalf,
            *aBouHalf, *bHalf, *qHalf, *v;
    };
    const WaterSystemCells& waterSystemCells();
    WaterSystemCells wsCells_{};
    const WATERLAYER* wsCellsOwner_ = nullptr;
    std::uint64_t wsCellsChanges_ = 0;
    int wsCellsNumSeg_ = -1;

    // Representative-channel profile (1-based, 10000 points).
    std::vector<double> XBCKWATSTP, DEPWATREPCHASTP, HLPXBCKWATREPCHA;

    // Sediment geometry and seepage.
    bool firstNumLayErs_ = true, firstNumLayTgt_ = true, firstFlvSed_ = true;
    int numLayErs_ = 0, numLayTgt_ = 0;

    // Hydrology file.
    bool firstWriteHyd_ = true;
    double seepageStored_ = 0.0;
    int hydOutUnit_ = 0;  // unit of the hydrology file being written (0: none)
    std::string hydScratchName_;
    bool hydReading_ = false;  // unit 26 holds <run id>.hyd for reading
    std::vector<double> qBouBuffer_;
    // The values and the date of the record being read or written, the targets of its
    // list-directed read.
    std::vector<double> hydValues_;
    std::string hydDate_;
    std::vector<ListTarget> hydTargets_;
    std::string hydLine_;    // the record being written
    std::string hydRecord_;  // the whole record written last, its lines joined as it is read

    // Cumulatives.
    bool firstHydCum_ = true;
    bool firstCumWatBal_ = true;

    // Print routines: buffers and previous cumulative totals.
    WATERLAYERPROPERTY printDepWat_, printVelWatFlw_, printQBou_, printVvrLiqDra_, printVvrLiqRnf_,
        prevQBouCum_, prevVvrLiqDraCum_, prevVvrLiqRnfCum_;
    WATERSYSTEMPROPERTY printFlwWatSpg_;
    WATERLAYERCOMPOUNDPROPERTY printCofDisCalc_, prevCofDisCalcCum_;
    bool firstPrintCofDisCalc_ = true;
    double prevStampCofDisCalc_ = 0.0;
    PrintSwitch swCofDisCalc_ = PrintSwitch::NotRead;
    bool firstPrintQBou_ = true, firstPrintVvrLiqDra_ = true, firstPrintVvrLiqRnf_ = true;
    double prevStampQBou_ = 0.0, prevStampVvrLiqDra_ = 0.0, prevStampVvrLiqRnf_ = 0.0;
    PrintSwitch swDepWat_ = PrintSwitch::NotRead, swVelWatFlw_ = PrintSwitch::NotRead,
                swQBou_ = PrintSwitch::NotRead, swVvrLiqDra_ = PrintSwitch::NotRead,
                swVvrLiqRnf_ = PrintSwitch::NotRead, swDepWatRepCha_ = PrintSwitch::NotRead,
                swFlwWatSpg_ = PrintSwitch::NotRead, swVolErrWatLay_ = PrintSwitch::NotRead;

  public:
    // Switches of the output variables, for the status printing that skips switched-off
    // variables.
    PrintSwitch switchDepWat() const {
        return swDepWat_;
    }
    PrintSwitch switchVelWatFlw() const {
        return swVelWatFlw_;
    }
    PrintSwitch switchQBou() const {
        return swQBou_;
    }
    PrintSwitch switchVvrLiqDra() const {
        return swVvrLiqDra_;
    }
    PrintSwitch switchVvrLiqRnf() const {
        return swVvrLiqRnf_;
    }
    PrintSwitch switchVolErrWatLay() const {
        return swVolErrWatLay_;
    }
};

// The store accessors run per cell and step: inline.
inline double HYDROLOGY::segValue(WATERLAYERPROPERTY& p, int i) {
    return m_.waterLayer->GETWATERLAYERPROPERTY(p, i);
}
inline double HYDROLOGY::sysValue(WATERSYSTEMPROPERTY& p) {
    return m_.waterLayer->GETWATERSYSTEMPROPERTY(p);
}
inline void HYDROLOGY::setSeg(WATERLAYERPROPERTY& p, int i, double v) {
    m_.waterLayer->SETWATERLAYERPROPERTY(p, i, v);
}
inline void HYDROLOGY::setSys(WATERSYSTEMPROPERTY& p, double v) {
    m_.waterLayer->SETWATERSYSTEMPROPERTY(p, v);
}
// Per-layer stores read before their writer ran (the seepage flux, the scheme arrays) read
// as zero rather than out of range.
inline double HYDROLOGY::layValue(SEDIMENTPROPERTY& p, int lay) {
    if (!p.created) m_.sediment->CREATESEDIMENTPROPERTY(p);
    return p.LAY.at(lay);
}

}  // namespace limnex
