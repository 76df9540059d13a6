#pragma once
// The schema version as the program shows it: a read-only singleton that reads SYSDBINFO
// through a record set, and the definitions and record set of that table.

#include <QString>
#include <QStringList>
#include <cstdint>

#include "QORRecordSet.h"
#include "QORRecordSetDefs.h"
#include "QORSingleton.h"

class TrsdSysdbInfo : public TQORRecordSetDefs, public TQORLazySingleton<TrsdSysdbInfo> {
    QOR_SINGLETON(TrsdSysdbInfo)
  public:
    static QString NameDBVersion() { return QStringLiteral("DBVERSION"); }

    QString BrowseFrom() const override { return QStringLiteral("SYSDBINFO"); }
    QString SaveFrom() const override { return QStringLiteral("SYSDBINFO"); }
    QString Where() const override { return {}; }
    QString GroupBy() const override { return {}; }
    QString NameID() const override { return NameDBVersion(); }

  protected:
    TrsdSysdbInfo();
    ~TrsdSysdbInfo() override = default;
};

class TrsSysdbInfo : public TQORRecordSet {
  public:
    TrsSysdbInfo(TQORDatabase* aDatabase, bool aBiDirectional, const QStringList& aFieldList);
    // The version of the current row; the Integer marker for NULL.
    std::int32_t ValDBVersion() const;
};

class TDBVersion : public TQORSingleton<TDBVersion> {
    QOR_SINGLETON(TDBVersion)
  public:
    TDBVersion() = default;
    // Reads the version on the program's connection; never creates the table.
    int DBVersion() const;

  protected:
    ~TDBVersion() override = default;
};
