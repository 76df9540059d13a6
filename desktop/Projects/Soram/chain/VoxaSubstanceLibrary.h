#pragma once
// The model chain's view of the substance library, read through the library binding
// (TVOXAInterface, which must exist at each call).

#include "SubstanceLibrary.h"

class TVoxaSubstanceLibrary : public TSubstanceLibrary {
  public:
    QStringList SubstanceInfo(const QString& aSubstanceGUID) override;
    QList<TMetabolite> Metabolites(const QString& aSubstanceGUID, int aCompartmentID) override;
    QString IncompleteAttributeName() override;
    QString IncompleteMetabsAttributeName() override;
    QString BooleanTrue() override;
    bool ShowSubstanceErrorMessages(const QString& aSubstanceGUID) override;
};
