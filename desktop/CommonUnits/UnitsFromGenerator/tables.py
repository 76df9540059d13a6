"""The application tables: the one place where a column is declared.

generate_tables.py turns these definitions into the four class families per table
(Trsd/Trs/Tdci/Tdc) and into the SQLite schema of the template database.

Column kinds: text, memo (text of any length), int, float, date, bool.
  default  C++ expression for a new row's value (None: the kind's empty value). It may
           read `lst`, the typed owning list, and columns set before it (F<Stem>Old).
  listdef  a list default property covers the column: its value wins when it was set.
  copy     what CopyItem does with the column: copy, suffix (+ "_copy"), now, false,
           empty, plus1day, or None (leave the new row's default).
"""

from dataclasses import dataclass, field


@dataclass
class Col:
    name: str
    stem: str
    kind: str
    default: str | None = None
    listdef: bool = False
    copy: str | None = "copy"


@dataclass
class Detail:
    accessor: str  # accessor of the row and name of its field (F + accessor)
    table: str  # family stem of the detail table
    fk: str  # stem of the detail's column that points here
    by: str | None = None  # stem of this row's column that it matches (None: the key)
    after_copy: str = ""  # C++ run on the copy `c` of source `s` before it is saved


@dataclass
class Table:
    name: str
    stem: str
    cols: list
    editable: bool = False
    details: list = field(default_factory=list)
    rules: bool = False  # hand-written ValidateRules() runs after the base check
    locked_col: bool = False  # IsLocked also reads LOCKED
    values_changed: bool = False  # ValuesUnchanged keeps FValuesChanged
    stamp: bool = False  # AdjustLastModified keeps MODIFICATIONDATE
    tdci_extra: str = ""  # hand-written members of the row class
    tdc_extra: str = ""  # hand-written members of the list class
    unit_extra: str = ""  # hand-written declarations of the row unit
    family: bool = True  # False: schema only (no classes)


NOW = "Now()"
EMPTY_INT = "cDefaultEmptyValueForInteger"
EMPTY_DBL = "cDefaultEmptyValueForDouble"


def key(name):
    return Col(name, name, "int", copy=None)


def caption(copy="copy"):
    return Col("CAPTION", "Caption", "text", copy=copy)


def description():
    return Col("DESCRIPTION", "Description", "text")


def ro(table):
    table.editable = False
    for c in table.cols:
        c.copy = None
    return table


TABLES = [
    Table(
        "PROJECTS", "Projects", editable=True, rules=True, locked_col=True, stamp=True,
        cols=[
            key("PROJECTID"),
            caption("suffix"),
            description(),
            Col("CULTIVATIONTYPE", "CultivationType", "int", "1"),
            Col("NUTRIENTEMISSIONID", "NutrientEmissionID", "int", "2", listdef=True),
            Col("CREATIONDATE", "CreationDate", "date", NOW, copy="now"),
            Col("MODIFICATIONDATE", "ModificationDate", "date", NOW, copy="now"),
            Col("BUSY", "Busy", "bool"),
            Col("COMMENT", "Comment", "text"),
            Col("LOCKED", "Locked", "bool", copy="false"),
        ],
        details=[Detail("Assessments", "Assessments", "ProjectID")],
        tdci_extra="""
  void UniqueCheck1();
  int nrOfSelectedAssessments();
  bool SoillessWithReusedFilterWater();
""",
    ),
    Table(
        "ASSESSMENTS", "Assessments", editable=True, rules=True, locked_col=True, stamp=True,
        values_changed=True,
        cols=[
            key("ASSESSMENTID"),
            caption("suffix"),
            description(),
            Col("PROJECTID", "ProjectID", "int", listdef=True),
            Col("SUBSTANCEGUID", "SubstanceGUID", "text"),
            Col("SUBSTANCECHECKSUM", "SubstanceCheckSum", "text"),
            Col("CROPCODE", "CropCode", "text", listdef=True),
            Col("ENABLEINTERVAL", "EnableInterval", "bool"),
            Col("INTERVAL", "Interval", "int", "0"),
            Col("SELECTEDFOREXECUTION", "SelectedForExecution", "bool"),
            Col("ERRORMESSAGE", "ErrorMessage", "memo", copy="empty"),
            Col("ASSESSMENTREPORT", "AssessmentReport", "memo", copy="empty"),
            Col("OUTPUTOPTION", "OutputOption", "int"),
            Col("MAXCONCWINDOWSTART", "MaxConcWindowStart", "date", "EncodeDate(2001, 1, 1)"),
            Col("MAXCONCWINDOWEND", "MaxConcWindowEnd", "date", "EncodeDate(2001, 12, 31)"),
            Col("PERCENTILESOILLESS", "PercentileSoilless", "float",
                "lst->CultivationType() == ctSubstrate ? 50.0 : 90.0"),
            Col("VALIDRESULTS", "ValidResults", "bool", copy="false"),
            Col("CREATIONDATE", "CreationDate", "date", NOW, copy="now"),
            Col("MODIFICATIONDATE", "ModificationDate", "date", NOW, copy="now"),
            Col("COMMENT", "Comment", "text"),
            Col("LOCKED", "Locked", "bool", copy="false"),
        ],
        details=[
            # The application's own copy moves the date a day on; a deep copy keeps it.
            Detail("Applications", "Applications", "AssessmentID",
                   after_copy="c->SetApplicationDate(s->GetApplicationDate());"),
            Detail("Mitigation", "Mitigation", "AssessmentID"),
            Detail("TWA", "TWA", "AssessmentID"),
        ],
        tdci_extra="""
  void UniqueCheck1();
  // The data folder: the project folder (with its trailing separator) and the id.
  void SetDataDir(int aProjectID);
  // Where project folders are; the model manager provides it.
  static std::function<QString(int aProjectID, bool aTrailingSeparator)> ProjectDir;
  QString DataDir() const { return FDataDir; }
  QString InputFileName() const { return FInputFileName; }
  void SetInputFileName(const QString &aValue) { FInputFileName = aValue; }
  bool ValuesChanged() const { return FValuesChanged; }
  void SetValuesChanged(bool aValue) { FValuesChanged = aValue; }
  // Clears the results (not valid, no report) and saves, also when the row is locked.
  void InvalidateResults();

 private:
  bool FValuesChanged = false;
  QString FDataDir;
  QString FInputFileName;

 public:
""",
        tdc_extra="""
  void SetCultivationType(TCultivationType aValue) { FCultivationType = aValue; }
  TCultivationType CultivationType() const { return FCultivationType; }

 private:
  TCultivationType FCultivationType = ctUnknown;

 public:
""",
    ),
    Table(
        "APPLICATIONS", "Applications", editable=True, rules=True,
        cols=[
            key("APPLICATIONID"),
            Col("ASSESSMENTID", "AssessmentID", "int", listdef=True),
            Col("APPLICATIONTYPEID", "ApplicationTypeID", "int",
                "DefaultApplicationTypeID(lst->CultivationType())", listdef=True),
            Col("APPLICATIONDATE", "ApplicationDate", "date",
                "FirstOfJanuaryThisYear()", copy="plus1day"),
            Col("DOSAGE", "Dosage", "float"),
            Col("APPLICATIONPARAMETER", "ApplicationParameter", "float",
                "DefaultApplicationParameter(lst->CultivationType(), FApplicationTypeIDOld)"),
            Col("VALIDAPPLICATION", "ValidApplication", "bool"),
            Col("SEARCHINTERVAL", "SearchInterval", "int", "1"),
        ],
        details=[Detail("TargetApplications", "TargetApplications", "ApplicationID")],
        unit_extra="""
// The types whose APPLICATIONPARAMETER is a depth in m (7 and 8) or the fraction
// intercepted by the crop (5).
bool DoNeedDepth(int applicationTypeID);
bool DoNeedFractionIntercepted(int applicationTypeID);
// Defaults of a new application from its list's cultivation type.
int DefaultApplicationTypeID(int aCultivationType);
double DefaultApplicationParameter(int aCultivationType, int aApplicationTypeID);
TDateTime FirstOfJanuaryThisYear();
""",
        tdci_extra="""
  void UniqueCheck();
""",
        tdc_extra="""
  void SetCultivationType(int aValue) { FCultivationType = aValue; }
  int CultivationType() const { return FCultivationType; }

 private:
  int FCultivationType = 0;

 public:
""",
    ),
    Table(
        "TARGETAPPLICATIONS", "TargetApplications", editable=True,
        cols=[
            key("TARGETAPPLICATIONID"),
            Col("APPLICATIONID", "ApplicationID", "int", listdef=True),
            Col("APPLICATIONDATE", "ApplicationDate", "date", "EncodeDate(1900, 1, 1)"),
            Col("VALID", "Valid", "bool"),
        ],
    ),
    ro(Table(
        "APPLICATIONTYPES", "ApplicationTypes",
        cols=[
            key("APPLICATIONTYPEID"),
            caption(),
            Col("SUBSTRATEMODELCODE", "SubstrateModelCode", "text"),
            Col("KORVACODE", "KorvaCode", "text"),
        ],
        details=[
            Detail("Applications", "Applications", "ApplicationTypeID"),
            Detail("CropInterceptions", "CropInterceptions", "ApplicationTypeID"),
        ],
    )),
    ro(Table(
        "CROPINTERCEPTIONS", "CropInterceptions",
        cols=[
            key("CROPINTERCEPTIONID"),
            Col("APPLICATIONTYPEID", "ApplicationTypeID", "int", listdef=True),
            Col("REFERENCECROPID", "ReferenceCropID", "int", listdef=True),
            Col("INTERCEPTION", "Interception", "float"),
            Col("TOAIR", "ToAir", "float"),
            Col("AREALFRACTION_POTS", "ArealFraction_Pots", "float"),
            Col("PERIODSTART", "PeriodStart", "text"),
            Col("PERIODEND", "PeriodEnd", "text"),
        ],
    )),
    Table(
        "MITIGATION", "Mitigation", editable=True, rules=True,
        cols=[
            key("MITIGATIONID"),
            Col("ASSESSMENTID", "AssessmentID", "int", listdef=True),
            Col("SUBSTANCECAPTION", "SubstanceCaption", "text"),
            Col("SUBSTANCEGUID", "SubstanceGUID", "text"),
            Col("MITIGATION", "Mitigation", "float", "1.0"),
        ],
    ),
    Table(
        "TWA", "TWA", editable=True, rules=True, locked_col=True,
        cols=[
            key("TWAID"),
            Col("ASSESSMENTID", "AssessmentID", "int", listdef=True),
            caption(),
            Col("TWA", "TWA", "int"),
            Col("STARTRELEVANTPERIOD", "StartRelevantPeriod", "date", "EncodeDate(1900, 1, 1)"),
            Col("ENDRELEVANTPERIOD", "EndRelevantPeriod", "date", "EncodeDate(1900, 12, 31)"),
            Col("LOCKED", "Locked", "bool", copy="false"),
        ],
        tdci_extra="""
  void UniqueCheck1();
  // The characters a name may hold: digits, the letters A to Z and a to z, and "_".
  static bool AllowKey(QChar aChar);
""",
    ),
    ro(Table(
        "DEFAULTTWA", "DefaultTWA",
        cols=[
            key("DEFTWAID"),
            caption(),
            Col("TWA", "TWA", "int"),
            Col("STARTRELEVANTPERIOD", "StartRelevantPeriod", "date", "EncodeDate(1900, 1, 1)"),
            Col("ENDRELEVANTPERIOD", "EndRelevantPeriod", "date", "EncodeDate(1900, 1, 1)"),
            Col("LOCKED", "Locked", "bool"),
        ],
    )),
    ro(Table(
        "CROP_SCENARIOS", "Crop_Scenarios",
        cols=[
            key("CROPSCENARIOID"),
            Col("CROPCODE", "CropCode", "text"),
            Col("SCENARIO_LIMNEX_ID", "Scenario_LIMNEX_ID", "int", listdef=True),
            Col("SCENARIO_SUBSTRATE_ID", "Scenario_Substrate_ID", "int", listdef=True),
            Col("SCENARIO_HYDROVAN_ID", "Scenario_Hydrovan_ID", "int", listdef=True),
            Col("SCENARIO_KORVA_ID", "Scenario_KORVA_ID", "int", listdef=True),
            Col("REFERENCECROPID", "ReferenceCropID", "int"),
            Col("LAI", "LAI", "float"),
            Col("STARTYEAR", "StartYear", "int"),
            Col("ENDYEAR", "EndYear", "int"),
        ],
        details=[Detail("Assessments", "Assessments", "CropCode", by="CropCode")],
    )),
    ro(Table(
        "SCENARIOS_HYDROVAN", "Scenarios_HYDROVAN",
        cols=[
            key("SCENARIOS_HYDROVAN_ID"),
            caption(),
            description(),
            Col("MODELFILENAME", "ModelFileName", "text"),
            Col("HYDROVAN_DATA", "HYDROVAN_data", "memo"),
        ],
        details=[Detail("Crop_Scenarios", "Crop_Scenarios", "Scenario_Hydrovan_ID")],
    )),
    ro(Table(
        "SCENARIOS_KORVA", "Scenarios_KORVA",
        cols=[
            key("SCENARIO_KORVA_ID"),
            caption(),
            description(),
            Col("METEOFILENAME", "MeteoFileName", "text"),
            Col("KORVA_DATA", "KORVA_data", "memo"),
            Col("KORVA_METEO", "KORVA_meteo", "memo"),
            Col("KORVA_BOT", "KORVA_bot", "memo"),
            Col("BOTFILENAME", "BotFileName", "text"),
        ],
        details=[Detail("Crop_Scenarios", "Crop_Scenarios", "Scenario_KORVA_ID")],
    )),
    ro(Table(
        "SCENARIOS_LIMNEX", "Scenarios_LIMNEX",
        cols=[
            key("SCENARIO_LIMNEX_ID"),
            caption(),
            description(),
            Col("METEOFILENAME", "MeteoFileName", "text"),
            Col("DITCHCODE", "DitchCode", "text"),
            Col("LIMNEX_DATA", "LIMNEX_data", "memo"),
            Col("LIMNEX_METEO", "LIMNEX_meteo", "memo"),
            Col("LIMNEX_FLUX", "LIMNEX_flux", "memo"),
        ],
        details=[Detail("Crop_Scenarios", "Crop_Scenarios", "Scenario_LIMNEX_ID")],
    )),
    ro(Table(
        "SCENARIOS_SUBSTRATE", "Scenarios_SUBSTRATE",
        cols=[
            key("SCENARIOS_SUBSTRATE_ID"),
            caption(),
            description(),
            Col("SUBSTRATE_DATA", "SUBSTRATE_data", "memo"),
        ],
        details=[Detail("Crop_Scenarios", "Crop_Scenarios", "Scenario_Substrate_ID")],
    )),
    Table(
        "WATERMODELFILES", "WaterModelFiles", editable=True,
        cols=[
            key("WATERMODELFILESID"),
            Col("HYDROVANID", "HydrovanID", "int"),
            Col("NUTRIENTEMISSIONID", "NutrientEmissionID", "int", listdef=True),
            Col("MODELFILENAME", "ModelFileName", "text"),
            Col("XMLFILENAME", "XMLFileName", "text"),
        ],
        details=[Detail("WaterModelDischarge", "WaterModelDischarge", "WaterModelFilesID")],
    ),
    Table(
        "WATERMODELDISCHARGE", "WaterModelDischarge", editable=True,
        cols=[
            key("WATERMODELDISCHARGEID"),
            Col("WATERMODELFILESID", "WaterModelFilesID", "int", listdef=True),
            Col("DISCHARGEDATE", "DischargeDate", "date", "EncodeDate(1900, 1, 1)"),
        ],
    ),
    ro(Table(
        "NUTRIENTEMISSION", "NutrientEmission",
        cols=[
            key("NUTRIENTEMISSIONID"),
            caption(),
            description(),
            Col("FILTERWATERREUSED", "FilterwaterReused", "bool"),
        ],
        details=[
            Detail("Projects", "Projects", "NutrientEmissionID"),
            Detail("WaterModelFiles", "WaterModelFiles", "NutrientEmissionID"),
        ],
    )),
    # The crop classification is read by one joined query of its own, not through families.
    Table(
        "DTG_TeeltGroepen", "", family=False,
        cols=[
            Col("TeeltgroepID", "", "int"),
            Col("Caption", "", "text"),
            Col("Available", "", "bool"),
            Col("CultivationType", "", "text"),
        ],
    ),
    Table(
        "DTG_GewasGroepen", "", family=False,
        cols=[
            Col("TeeltgroepID", "", "int"),
            Col("GewasgroepID", "", "int"),
            Col("Caption", "", "text"),
            Col("Available", "", "bool"),
            Col("CultivationType", "", "text"),
        ],
    ),
    Table(
        "DTG_SubgewasGroepen", "", family=False,
        cols=[
            Col("TeeltgroepID", "", "int"),
            Col("GewasgroepID", "", "int"),
            Col("SubGewasgroepID", "", "int"),
            Col("Caption", "", "text"),
            Col("Available", "", "bool"),
            Col("CultivationType", "", "text"),
        ],
    ),
    Table(
        "DTG_Gewassen", "", family=False,
        cols=[
            Col("TeeltgroepID", "", "int"),
            Col("GewasgroepID", "", "int"),
            Col("SubgewasgroepID", "", "int"),
            Col("GewasID", "", "int"),
            Col("Caption", "", "text"),
            Col("Available", "", "bool"),
            Col("CultivationType", "", "text"),
        ],
    ),
]

# Keys of the crop classification tables (one row per path).
DTG_KEYS = {
    "DTG_TeeltGroepen": ["TeeltgroepID"],
    "DTG_GewasGroepen": ["TeeltgroepID", "GewasgroepID"],
    "DTG_SubgewasGroepen": ["TeeltgroepID", "GewasgroepID", "SubGewasgroepID"],
    "DTG_Gewassen": ["TeeltgroepID", "GewasgroepID", "SubgewasgroepID", "GewasID"],
}


def family_tables():
    return [t for t in TABLES if t.family]


def by_stem(stem):
    for t in TABLES:
        if t.stem == stem:
            return t
    raise KeyError(stem)
