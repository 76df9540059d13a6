#pragma once
// The stand-in substance library behind the exported functions: the open substance
// database, the session's model versions and compartments, and the texts it answers.

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "VoxaStore.h"

namespace voxa {

inline const QString cBoolTrue = QStringLiteral("True");
inline const QString cBoolFalse = QStringLiteral("False");
inline const QString cIncompleteName = QStringLiteral("Incomplete");
inline const QString cIncompleteMetabsName = QStringLiteral("IncompleteMetabs");
inline const QString cChecksumName = QStringLiteral("Checksum");
inline const QString cVersion = QStringLiteral("1.0 stand-in");

// Items joined by ";"; an item holding a blank, a control character, ";" or a double
// quote (or beginning with one) is enclosed in double quotes, inner ones doubled.
QString JoinList(const QStringList& aItems);
// Splits one line of a delimited file: fields separated by aSeparator, a field that
// begins with aQualifier runs to the closing one (doubled inside stands for one).
QStringList SplitFields(const QString& aLine, QChar aSeparator, QChar aQualifier);
// A number's text converted from aDecimalSep to "." (other texts unchanged).
QString NormaliseNumber(const QString& aValue, const QString& aDecimalSep);
// The attributes each model reads, by model name (KORVA, LIMNEX, EMISSIONCORE).
QStringList ModelAttributes(const QString& aModel);
// Van 't Hoff: the value at aTemperatureTo (°C) of a property known at aTemperatureFrom,
// for a molar enthalpy in kJ/mol: value * exp(H/R * (1/Tfrom - 1/Tto)), T in kelvin.
double VanTHoff(double aValue, double aTemperatureFrom, double aTemperatureTo,
                double aMolarEnthalpy);

class Library {
  public:
    // Opens (creates) the substance database at aDatabasePath.
    Library(const QString& aDatabasePath, const QString& aDecimalSeparator);

    Store& Data() { return FStore; }

    QString SubstancesGUIDList() const;
    QString SubstanceInfoList(const QString& aGUID, bool aOnlyRequired) const;
    QString MetabolitesGUIDList(const QString& aParent, int aCompartment) const;
    QString MetabolitesCodeList(const QString& aParent, int aCompartment) const;
    QString MetaboliteInfoList(const QString& aParent, const QString& aMetabolite, int aCompartment,
                               bool aOnlyRequired) const;
    // SHA-1 of the substance's code, attributes, relations and its metabolites' data;
    // empty for an unknown GUID.
    QString Checksum(const QString& aGUID) const;

    // "MODEL=<name>/SHELL=...;1": the model's attributes join the completeness test.
    bool SetModelVersions(const QString& aModelVersions);
    // Compartment ids joined by ";", each 1 to 4.
    bool SetCompartments(const QString& aCompartments);

    // Attributes the active models need that the substance lacks.
    QStringList MissingAttributes(const QString& aGUID) const;
    // Lines "<code>: <attribute> missing" of the substance and its metabolites.
    QStringList ErrorLines(const QString& aGUID) const;

    int ImportSubstances(const QString& aPath, const QString& aFieldSep, const QString& aDecimalSep,
                         const QString& aQualifier, bool aLock, bool aEnsure);
    int ImportMetabolites(const QString& aPath, const QString& aFieldSep,
                          const QString& aDecimalSep, const QString& aQualifier, bool aLock);

    // A value as the program gets it: numbers with the program's decimal separator.
    QString Exported(const QString& aValue) const;

  private:
    QStringList InfoItems(const QString& aGUID, bool aOnlyRequired) const;
    bool MetabolitesIncomplete(const QString& aGUID, QSet<QString>& aVisited) const;
    void HashInto(const QString& aGUID, QByteArray& aData, QSet<QString>& aVisited) const;

    Store FStore;
    QString FDecimalSeparator;
    QStringList FModels;
    QList<int> FCompartments{1, 2, 3, 4};
};

int CompartmentId(const QString& aText);

}  // namespace voxa
