/*
 * Answers the manager's questions about compounds from two maps that a test fills, and records the
 * GUIDs for which error messages were asked.
 */
#pragma once
// Substances and metabolite relations of the chain tests, kept in memory.

#include <QMap>
#include <QPair>

#include "SubstanceLibrary.h"

class TFakeSubstanceLibrary : public TSubstanceLibrary {
  public:
    // An unknown GUID gives an empty list, not an error.
    QStringList SubstanceInfo(const QString& aGUID) override { return FSubstances.value(aGUID); }
    QList<TMetabolite> Metabolites(const QString& aGUID, int aCompartmentID) override {
        return FMetabolites.value({aGUID, aCompartmentID});
    }
    QString IncompleteAttributeName() override { return QStringLiteral("Incomplete"); }
    QString IncompleteMetabsAttributeName() override { return QStringLiteral("IncompleteMetabs"); }
    QString BooleanTrue() override { return QStringLiteral("Yes"); }
    // Opens no window; a test reads the requests in FShownErrors.
    bool ShowSubstanceErrorMessages(const QString& aGUID) override {
        FShownErrors.append(aGUID);
        return true;
    }

    void AddSubstance(const QString& aGUID, const QStringList& aInfo) {
        FSubstances[aGUID] = aInfo;
    }
    // The metabolite's relation carries its own attributes with the formation fraction.
    void AddMetabolite(const QString& aParent, int aCompartment, const QString& aGUID,
                       const QString& aFraction) {
        // Copies the attributes as they are now, so add the metabolite's substance first;
        // otherwise the relation holds only the fraction, for example "FraPrtDau=0.3".
        QStringList info = FSubstances.value(aGUID);
        info.prepend(QStringLiteral("FraPrtDau=") + aFraction);
        FMetabolites[{aParent, aCompartment}].append({aGUID, info});
    }

    QStringList FShownErrors;

  private:
    QMap<QString, QStringList> FSubstances;
    QMap<QPair<QString, int>, QList<TMetabolite>> FMetabolites;
};
