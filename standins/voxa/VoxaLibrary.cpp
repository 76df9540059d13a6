/*
 * Answers questions about the substances in a Store and imports them from delimited text files.
 * List queries read the store, write numbers with the program's decimal separator and pack the
 * items into one text with JoinList. Imports go the other way, through ReadLines, SplitFields and
 * NormaliseNumber, into a single transaction. The models and compartments of the session decide
 * which attributes count as missing and which metabolites are followed, so set them before asking
 * about completeness. Walks from a substance down its metabolites carry a set of visited GUIDs,
 * without which a loop of relations would never end.
 */
#include "VoxaLibrary.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLocale>
#include <QTextStream>
#include <QUuid>
#include <cmath>

namespace voxa {

namespace {

// In joules, while enthalpies arrive in kJ/mol; hence the factor 1000 in VanTHoff.
constexpr double cGasConstant = 8.314;  // J/(mol K)
constexpr double cZeroCelsius = 273.15;

// Codes up to 32 cover the blank, tabs and line ends. The items tested are often key=value texts,
// so one blank in the value puts the whole item in quotes.
bool NeedsQuotes(const QString& aItem) {
    if (aItem.startsWith(QLatin1Char('"'))) return true;
    for (QChar c : aItem) {
        if (c.unicode() <= 32 || c == QLatin1Char(';') || c == QLatin1Char('"')) return true;
    }
    return false;
}

// Parses with the C locale, so the result does not depend on the regional settings of the machine.
// Empty text is not a number.
bool IsNumber(const QString& aText) {
    bool ok = false;
    QLocale::c().toDouble(aText.trimmed(), &ok);
    return ok;
}

// The file's lines, without their line ends; an empty last line is dropped.
QStringList ReadLines(const QString& aPath) {
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open %1: %2").arg(aPath, file.errorString()));
    // Lines are cut before SplitFields looks for qualifiers, so a quoted field cannot run over a
    // line end.
    QStringList lines;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) lines.append(in.readLine());
    return lines;
}

// Empty text, as from a null argument, throws too. Both imports call this before they read the
// file or begin a transaction.
QChar OneChar(const QString& aText, const char* aWhat) {
    if (aText.size() != 1) throw Error(QStringLiteral("%1 must be one character").arg(aWhat));
    return aText[0];
}

// The column of aName in the header, -1 when absent (names without regard to case).
int Column(const QStringList& aHeader, const QString& aName) {
    // When a name occurs twice, the leftmost column wins.
    for (int i = 0; i < aHeader.size(); ++i) {
        if (aHeader[i].trimmed().compare(aName, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

// Covers an absent column (-1) and a row shorter than the header alike: both read as an empty
// field.
QString Field(const QStringList& aFields, int aColumn) {
    return aColumn >= 0 && aColumn < aFields.size() ? aFields[aColumn].trimmed() : QString();
}

// MissingAttributes looks these names up as keys of a QMap, so their case must match the stored
// attribute names. The order here is the order in which missing ones are reported.
const QStringList cLimnexAttributes = {
    "MolMass",      "DT50WatRef", "TemRefTraWat", "DT50SedRef", "TemRefTraSed", "MolEntTraWat",
    "MolEntTraSed", "KomSed",     "ConLiqRefSed", "ExpFreSed",  "KomSus",       "ConLiqRefSus",
    "ExpFreSus",    "KsorMph",    "PreVapRef",    "TemRefVap",  "MolEntVap",    "SlbWatRef",
    "TemRefSlb",    "MolEntSlb",  "CofDifWatRef"};
const QStringList cKorvaAttributes = {
    "MolMass",         "OptDT50",      "DT50Ref",    "TemRefTra",     "ExpLiqTra",
    "OptCntLiqTraRef", "CntLiqTraRef", "MolEntTra",  "OptCofFreCode", "ConLiqRef",
    "ExpFre",          "KomEql",       "KomEqlAcid", "KomEqlBase",    "pKa",
    "pHCorrection",    "KSorEql",      "MolEntSor",  "TemRefSor",     "CofDesRat",
    "FacSorNeqEql",    "FacUpt",       "OptDspCrp",  "DT50DspCrp",    "DT50PenCrp",
    "DT50VolCrp",      "DT50TraCrp",   "FacWasCrp",  "PreVapRef",     "TemRefVap",
    "MolEntVap",       "SlbWatRef",    "TemRefSlb",  "MolEntSlb",     "CofDifWatRef",
    "CofDifAirRef",    "TemRefDif"};
const QStringList cEmissionAttributes = {
    "MolMass",         "DT50RecWatRef", "TemRefTraRecWat", "DT50RefDinf", "TemRefTraDinf",
    "MolEntTraRecWat", "MolEntTraAir",  "CofOctWat",       "TemRefDif",   "TemRefTraAir",
    "CofDifAirRef",    "PreVapRef",     "MolEntVap",       "TemRefVap",   "SlbWatRef",
    "MolEntSlb",       "TemRefSlb",     "DT50DspCrp",      "DT50DspSub",  "DT50TraFlr",
    "DT50TraAir",      "KomEqlSub"};

}  // namespace

// For example, the items A and B "x" become A;"B ""x""". An empty list gives an empty text.
QString JoinList(const QStringList& aItems) {
    QStringList parts;
    for (const QString& item : aItems) {
        if (!NeedsQuotes(item)) {
            parts.append(item);
            continue;
        }
        QString quoted = item;
        quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
        parts.append(QLatin1Char('"') + quoted + QLatin1Char('"'));
    }
    return parts.join(QLatin1Char(';'));
}

// Walks the line once, with quoted telling whether a separator is plain text. With ; and " the
// line a;"b;""c""";d gives three fields: a, then b;"c", then d. A qualifier that is never closed
// takes the rest of the line.
QStringList SplitFields(const QString& aLine, QChar aSeparator, QChar aQualifier) {
    QStringList fields;
    QString field;
    bool quoted = false;
    bool atStart = true;
    for (qsizetype i = 0; i < aLine.size(); ++i) {
        const QChar c = aLine[i];
        if (quoted) {
            if (c == aQualifier) {
                if (i + 1 < aLine.size() && aLine[i + 1] == aQualifier) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == aSeparator) {
            fields.append(field);
            field.clear();
            atStart = true;
            continue;
        } else if (c == aQualifier && atStart) {
            quoted = true;
        } else {
            field += c;
        }
        atStart = false;
    }
    // The last field has no separator after it, so it is added here. Even an empty line therefore
    // gives one field, and a; gives two.
    fields.append(field);
    return fields;
}

// Converts a copy and keeps it only if the result parses as a number. With a comma as separator,
// 0,5 becomes 0.5, but "acid, dry" would become "acid. dry", which is no number, so the original
// is returned.
QString NormaliseNumber(const QString& aValue, const QString& aDecimalSep) {
    if (aDecimalSep.isEmpty() || aDecimalSep == QLatin1String(".")) return aValue;
    QString converted = aValue;
    converted.replace(aDecimalSep, QLatin1String("."));
    return IsNumber(converted) ? converted : aValue;
}

// An empty list means the model is unknown; SetModelVersions relies on that.
QStringList ModelAttributes(const QString& aModel) {
    if (aModel.compare(QLatin1String("LIMNEX"), Qt::CaseInsensitive) == 0) return cLimnexAttributes;
    if (aModel.compare(QLatin1String("KORVA"), Qt::CaseInsensitive) == 0) return cKorvaAttributes;
    if (aModel.compare(QLatin1String("EMISSIONCORE"), Qt::CaseInsensitive) == 0)
        return cEmissionAttributes;
    return {};
}

// Equal temperatures make the exponent 0 and return aValue itself. With 100 at 20 °C, 54 kJ/mol
// and a target of 10 °C, the exponent is about -0.78 and the result about 45.7. Both temperatures
// must lie above -273.15 °C.
double VanTHoff(double aValue, double aTemperatureFrom, double aTemperatureTo,
                double aMolarEnthalpy) {
    const double from = aTemperatureFrom + cZeroCelsius;
    const double to = aTemperatureTo + cZeroCelsius;
    return aValue * std::exp(aMolarEnthalpy * 1000.0 / cGasConstant * (1.0 / from - 1.0 / to));
}

// Takes a name in any case or a number from 1 to 4: " soil " and "1" both give 1. Other texts,
// such as "5", give 0, which ImportMetabolites treats as an error.
int CompartmentId(const QString& aText) {
    const QString text = aText.trimmed().toUpper();
    if (text == QLatin1String("SOIL")) return 1;
    if (text == QLatin1String("WATER")) return 2;
    if (text == QLatin1String("SEDIMENT")) return 3;
    if (text == QLatin1String("RECWATER")) return 4;
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok && id >= 1 && id <= 4 ? id : 0;
}

// FModels starts empty, so nothing counts as missing until SetModelVersions has accepted a model;
// FCompartments starts with all four ids.
Library::Library(const QString& aDatabasePath, const QString& aDecimalSeparator)
    : FStore(aDatabasePath), FDecimalSeparator(aDecimalSeparator) {}

// Only whole numbers-as-text are changed: with a comma, 1.5 becomes 1,5 while v1.5 stays. The
// store keeps the point, so this belongs on the way out only.
QString Library::Exported(const QString& aValue) const {
    if (FDecimalSeparator.isEmpty() || FDecimalSeparator == QLatin1String(".") || !IsNumber(aValue))
        return aValue;
    QString value = aValue;
    return value.replace(QLatin1Char('.'), FDecimalSeparator);
}

QString Library::SubstancesGUIDList() const {
    return JoinList(FStore.SubstanceGUIDs());
}

QStringList Library::InfoItems(const QString& aGUID, bool aOnlyRequired) const {
    // No items at all, so the info list of an unknown GUID is an empty text.
    if (!FStore.Exists(aGUID)) return {};
    const QMap<QString, QString> attributes = FStore.Attributes(aGUID);
    QStringList items{QStringLiteral("SubstanceGUID=") + aGUID,
                      QStringLiteral("SubstanceCode=") + FStore.Code(aGUID)};
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        if (aOnlyRequired && it.key().compare(QLatin1String("Name"), Qt::CaseInsensitive) != 0)
            continue;
        items.append(it.key() + QLatin1Char('=') + Exported(it.value()));
    }
    // Starts with the substance itself, so a loop leading back to it does not count it as its own
    // metabolite.
    QSet<QString> visited{aGUID};
    items.append(cIncompleteName + QLatin1Char('=') +
                 (MissingAttributes(aGUID).isEmpty() ? cBoolFalse : cBoolTrue));
    items.append(cIncompleteMetabsName + QLatin1Char('=') +
                 (MetabolitesIncomplete(aGUID, visited) ? cBoolTrue : cBoolFalse));
    // Left out of the short list; computing it walks the whole tree of metabolites.
    if (!aOnlyRequired) items.append(cChecksumName + QLatin1Char('=') + Checksum(aGUID));
    return items;
}

QString Library::SubstanceInfoList(const QString& aGUID, bool aOnlyRequired) const {
    return JoinList(InfoItems(aGUID, aOnlyRequired));
}

QString Library::MetabolitesGUIDList(const QString& aParent, int aCompartment) const {
    QStringList guids;
    for (const Relation& relation : FStore.Metabolites(aParent, aCompartment))
        guids.append(relation.Metabolite);
    return JoinList(guids);
}

QString Library::MetabolitesCodeList(const QString& aParent, int aCompartment) const {
    QStringList codes;
    for (const Relation& relation : FStore.Metabolites(aParent, aCompartment))
        codes.append(FStore.Code(relation.Metabolite));
    return JoinList(codes);
}

QString Library::MetaboliteInfoList(const QString& aParent, const QString& aMetabolite,
                                    int aCompartment, bool aOnlyRequired) const {
    Relation relation;
    // The same metabolite can be tied to a parent in several compartments, so all three keys pick
    // the relation whose fraction is reported below.
    if (!FStore.RelationExists(aParent, aMetabolite, aCompartment, &relation)) return QString();
    QStringList items = InfoItems(aMetabolite, aOnlyRequired);
    items.append(QStringLiteral("FraPrtDau=") + Exported(relation.Fraction));
    items.append(QStringLiteral("ParentGUID=") + aParent);
    items.append(QStringLiteral("CompartmentID=") + QString::number(aCompartment));
    return JoinList(items);
}

// Appends the substance's own data, then its relations, then each metabolite's data in turn, so a
// change deep in the tree alters the parent's checksum. Values go in as stored, not through
// Exported, which keeps the checksum free of the decimal separator. Changing the tags or the order
// changes the checksums.
void Library::HashInto(const QString& aGUID, QByteArray& aData, QSet<QString>& aVisited) const {
    if (aVisited.contains(aGUID)) return;
    aVisited.insert(aGUID);
    aData += "substance\n" + aGUID.toUtf8() + '\n' + FStore.Code(aGUID).toUtf8() + '\n';
    const QMap<QString, QString> attributes = FStore.Attributes(aGUID);
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
        aData += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
    const std::vector<Relation> relations = FStore.AllMetabolites(aGUID);
    for (const Relation& relation : relations) {
        aData += "relation\n" + relation.Metabolite.toUtf8() + '\n' +
                 QByteArray::number(relation.Compartment) + '\n' + relation.Fraction.toUtf8() +
                 '\n';
    }
    for (const Relation& relation : relations) HashInto(relation.Metabolite, aData, aVisited);
}

QString Library::Checksum(const QString& aGUID) const {
    if (!FStore.Exists(aGUID)) return QString();
    QByteArray data;
    // Starts empty, because HashInto enters each GUID itself and would return at once if the first
    // one were already there.
    QSet<QString> visited;
    HashInto(aGUID, data, visited);
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

bool Library::SetModelVersions(const QString& aModelVersions) {
    // "MODEL=KORVA/SHELL=SORAM;1": the part between "MODEL=" and "/" names the model.
    const QString first = aModelVersions.section(QLatin1Char(';'), 0, 0);
    QString model;
    // "MODEL=" is 6 characters long, so mid(6) leaves the name: MODEL=KORVA gives KORVA. If
    // several parts begin this way, the last one counts.
    for (const QString& part : first.split(QLatin1Char('/'))) {
        if (part.startsWith(QLatin1String("MODEL="), Qt::CaseInsensitive)) model = part.mid(6);
    }
    if (ModelAttributes(model).isEmpty()) return false;
    // Accepted models add up over calls, each held once whatever its case.
    if (!FModels.contains(model, Qt::CaseInsensitive)) FModels.append(model);
    return true;
}

bool Library::SetCompartments(const QString& aCompartments) {
    // Collected in a local list first, so a bad id leaves the earlier choice untouched: "1;3"
    // replaces it, "1;5" answers false and changes nothing.
    QList<int> compartments;
    for (const QString& part : aCompartments.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok || id < 1 || id > 4) return false;
        compartments.append(id);
    }
    if (compartments.isEmpty()) return false;
    FCompartments = compartments;
    return true;
}

QStringList Library::MissingAttributes(const QString& aGUID) const {
    const QMap<QString, QString> attributes = FStore.Attributes(aGUID);
    QStringList missing;
    for (const QString& model : FModels) {
        for (const QString& name : ModelAttributes(model)) {
            // An absent attribute and a blank one count alike. The second test is needed because
            // models share names; MolMass is in all three lists.
            if (attributes.value(name).trimmed().isEmpty() && !missing.contains(name))
                missing.append(name);
        }
    }
    return missing;
}

bool Library::MetabolitesIncomplete(const QString& aGUID, QSet<QString>& aVisited) const {
    for (int compartment : FCompartments) {
        for (const Relation& relation : FStore.Metabolites(aGUID, compartment)) {
            // A metabolite met before needs no second look: had it been found incomplete, the walk
            // would already have ended with true.
            if (aVisited.contains(relation.Metabolite)) continue;
            aVisited.insert(relation.Metabolite);
            if (!MissingAttributes(relation.Metabolite).isEmpty() ||
                MetabolitesIncomplete(relation.Metabolite, aVisited))
                return true;
        }
    }
    return false;
}

QStringList Library::ErrorLines(const QString& aGUID) const {
    QStringList lines;
    QStringList pending{aGUID};
    QSet<QString> visited;
    while (!pending.isEmpty()) {
        const QString guid = pending.takeFirst();
        // The same metabolite can be queued by several parents before its turn comes, so the test
        // is made when it is taken out.
        if (visited.contains(guid)) continue;
        visited.insert(guid);
        for (const QString& name : MissingAttributes(guid))
            lines.append(QStringLiteral("%1: %2 missing").arg(FStore.Code(guid), name));
        for (int compartment : FCompartments) {
            for (const Relation& relation : FStore.Metabolites(guid, compartment))
                pending.append(relation.Metabolite);
        }
    }
    return lines;
}

int Library::ImportSubstances(const QString& aPath, const QString& aFieldSep,
                              const QString& aDecimalSep, const QString& aQualifier, bool aLock,
                              bool aEnsure) {
    const QChar separator = OneChar(aFieldSep, "Field separator");
    const QChar qualifier = OneChar(aQualifier, "Text qualifier");
    const QStringList lines = ReadLines(aPath);
    if (lines.isEmpty()) return 0;
    const QStringList header = SplitFields(lines.first(), separator, qualifier);
    const int guidColumn = Column(header, QStringLiteral("SubstanceGUID"));
    const int codeColumn = Column(header, QStringLiteral("SubstanceCode"));
    // Only the code column is required; without a GUID column the GUID is found or made for each
    // row.
    if (codeColumn < 0) throw Error(QStringLiteral("%1: no column SubstanceCode").arg(aPath));
    int imported = 0;
    // The whole file is one transaction: an error in any row undoes the rows before it.
    FStore.Begin();
    try {
        for (int row = 1; row < lines.size(); ++row) {
            if (lines[row].trimmed().isEmpty()) continue;
            const QStringList fields = SplitFields(lines[row], separator, qualifier);
            QString code = Field(fields, codeColumn);
            if (code.isEmpty())
                throw Error(QStringLiteral("%1: line %2 has no code").arg(aPath).arg(row + 1));
            QString guid = Field(fields, guidColumn);
            // The GUID comes from the file, else from the substance that already has this code,
            // else it is new. A file without GUIDs thus meets the existing substances again.
            if (guid.isEmpty()) guid = FStore.GUIDOfCode(code);
            if (guid.isEmpty()) guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
            // A substance the user edits (not locked) is never overwritten by an import.
            if (FStore.Exists(guid) && !FStore.Locked(guid)) continue;
            const QString owner = FStore.GUIDOfCode(code);
            // The code belongs to another substance: aEnsure asks the store for a different code,
            // otherwise the whole import fails.
            if (!owner.isEmpty() && owner != guid) {
                if (!aEnsure)
                    throw Error(QStringLiteral("Substance code %1 is already in use").arg(code));
                code = FStore.UniqueCode(code);
            }
            FStore.PutSubstance(guid, code, aLock);
            for (int column = 0; column < header.size(); ++column) {
                if (column == guidColumn || column == codeColumn) continue;
                const QString name = header[column].trimmed();
                if (name.isEmpty()) continue;
                FStore.PutAttribute(guid, name,
                                    NormaliseNumber(Field(fields, column), aDecimalSep));
            }
            // Blank lines and skipped substances are not counted.
            ++imported;
        }
        FStore.Commit();
    } catch (...) {
        // Rolls back and passes the exception on, so the caller still gets the error text.
        FStore.Rollback();
        throw;
    }
    return imported;
}

int Library::ImportMetabolites(const QString& aPath, const QString& aFieldSep,
                               const QString& aDecimalSep, const QString& aQualifier, bool aLock) {
    const QChar separator = OneChar(aFieldSep, "Field separator");
    const QChar qualifier = OneChar(aQualifier, "Text qualifier");
    const QStringList lines = ReadLines(aPath);
    if (lines.isEmpty()) return 0;
    const QStringList header = SplitFields(lines.first(), separator, qualifier);
    const int parentColumn = Column(header, QStringLiteral("ParentCode"));
    const int metaboliteColumn = Column(header, QStringLiteral("MetaboliteCode"));
    const int compartmentColumn = Column(header, QStringLiteral("Compartment"));
    const int fractionColumn = Column(header, QStringLiteral("FraPrtDau"));
    if (parentColumn < 0 || metaboliteColumn < 0 || compartmentColumn < 0 || fractionColumn < 0) {
        throw Error(QStringLiteral("%1: the columns are ParentCode, MetaboliteCode, Compartment "
                                   "and FraPrtDau")
                        .arg(aPath));
    }
    int imported = 0;
    FStore.Begin();
    try {
        for (int row = 1; row < lines.size(); ++row) {
            if (lines[row].trimmed().isEmpty()) continue;
            const QStringList fields = SplitFields(lines[row], separator, qualifier);
            // Relations name substances by code, so both must already be in the store: run
            // ImportSubstances first. One unknown code fails the whole file.
            const QString parent = FStore.GUIDOfCode(Field(fields, parentColumn));
            const QString metabolite = FStore.GUIDOfCode(Field(fields, metaboliteColumn));
            const int compartment = CompartmentId(Field(fields, compartmentColumn));
            if (parent.isEmpty() || metabolite.isEmpty() || compartment == 0) {
                throw Error(QStringLiteral("%1: line %2 names an unknown substance or compartment")
                                .arg(aPath)
                                .arg(row + 1));
            }
            // With aLock the relations belong to the locked defaults: a substance the user
            // edits keeps the relations the user gave it.
            if (aLock && !FStore.Locked(parent)) continue;
            FStore.PutRelation(
                Relation{parent, metabolite, compartment,
                         NormaliseNumber(Field(fields, fractionColumn), aDecimalSep)});
            ++imported;
        }
        FStore.Commit();
    } catch (...) {
        FStore.Rollback();
        throw;
    }
    return imported;
}

}  // namespace voxa
