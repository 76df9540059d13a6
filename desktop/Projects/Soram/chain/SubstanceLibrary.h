#pragma once
// What the model chain reads of the substance library: a substance's attributes, the
// metabolites it forms in a compartment with their attributes, and the two flags that
// mark incomplete data. The program reads them through the library binding; the tests
// give their own substances.

#include <QList>
#include <QString>
#include <QStringList>

// Compartments of the metabolite relations.
inline constexpr int cCompartmentSoil = 1;
inline constexpr int cCompartmentWater = 2;
inline constexpr int cCompartmentSediment = 3;
inline constexpr int cCompartmentRecWater = 4;

struct TMetabolite {
    QString GUID;
    QStringList Info;  // name=value items, the formation fraction among them
};

class TSubstanceLibrary {
  public:
    virtual ~TSubstanceLibrary() = default;
    // All attributes of a substance as name=value items; empty when it does not exist.
    virtual QStringList SubstanceInfo(const QString& aSubstanceGUID) = 0;
    // The metabolites of a substance in a compartment, in the library's order, each with all
    // attributes of its relation to that parent.
    virtual QList<TMetabolite> Metabolites(const QString& aSubstanceGUID, int aCompartmentID) = 0;
    virtual QString IncompleteAttributeName() = 0;
    virtual QString IncompleteMetabsAttributeName() = 0;
    // The library's text for true, compared exactly with flag values.
    virtual QString BooleanTrue() = 0;
    // The library shows its own list of what is wrong with the substance.
    virtual bool ShowSubstanceErrorMessages(const QString& aSubstanceGUID) = 0;
};

// The value of the first item "name=value" whose name equals aName without regard to case;
// the empty text when there is none.
QString InfoValue(const QStringList& aInfo, const QString& aName);
