/*
 * Reads the schema version afresh at each call, through a record set that lives only for that
 * call.
 */
#include "DBVersion.h"

#include "QORDatabaseConnection.h"

TrsdSysdbInfo::TrsdSysdbInfo() {
    AddNormalField(NameDBVersion(), ftInteger, foPersistent);
}

TrsSysdbInfo::TrsSysdbInfo(TQORDatabase* aDatabase, bool aBiDirectional,
                           const QStringList& aFieldList)
    : TQORRecordSet(TrsdSysdbInfo::CreateSingleton(), aDatabase, aBiDirectional, aFieldList) {}

std::int32_t TrsSysdbInfo::ValDBVersion() const {
    AssertActive();
    return QORVariantToInteger(Value(TrsdSysdbInfo::NameDBVersion()));
}

int TDBVersion::DBVersion() const {
    CheckSingleton();
    TrsSysdbInfo recordSet(TQORDatabaseConnection::GetSingleton()->QORDatabase(), false,
                           {QStringLiteral("*")});
    recordSet.Open();
    // The number is taken while the record set is open, since ValDBVersion asserts an active one.
    const int version = recordSet.ValDBVersion();
    recordSet.Close();
    return version;
}
