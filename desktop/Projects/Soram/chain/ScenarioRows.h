#pragma once
// The scenario rows a runner reads, copied out of their tables.

#include <QString>

struct TCropScenarioRow {
    int Scenario_LIMNEX_ID = 0;
    int Scenario_Substrate_ID = 0;
    int Scenario_Hydrovan_ID = 0;
    int Scenario_KORVA_ID = 0;
    int ReferenceCropID = 0;
    double LAI = 0.0;
    int StartYear = 0;
    int EndYear = 0;
};

// The crop scenario of a crop code (compared as a quoted literal); false without one.
bool FindCropScenario(const QString& aCropCode, TCropScenarioRow& aRow);

struct TLimnexScenarioRow {
    QString MeteoFileName;
    QString Data;
    QString Meteo;
    QString Flux;
};
bool FindLimnexScenario(int aScenarioID, TLimnexScenarioRow& aRow);

struct TKorvaScenarioRow {
    QString Caption;
    QString MeteoFileName;
    QString BotFileName;
    QString Data;
    QString Meteo;
    QString Bot;
};
bool FindKorvaScenario(int aScenarioID, TKorvaScenarioRow& aRow);

// SUBSTRATE_DATA of a substrate scenario; false without the row.
bool FindSubstrateScenario(int aScenarioID, QString& aData);

struct THydrovanScenarioRow {
    QString ModelFileName;
    QString Data;
};
bool FindHydrovanScenario(int aScenarioID, THydrovanScenarioRow& aRow);

// The interception parameters of an application type for a reference crop; Found is false
// without a CROPINTERCEPTIONS row.
struct TInterception {
    bool Found = false;
    double Interception = 0.0;
    double ToAir = 0.0;
    double Pots = -99.0;
};
TInterception FindInterception(int aReferenceCropID, int aApplicationTypeID);
