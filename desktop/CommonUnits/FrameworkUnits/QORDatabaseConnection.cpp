#include "QORDatabaseConnection.h"

namespace {
QString ConnectFailure(const QString& aMessage, const QString& aClassName) {
    return QStringLiteral(
               "Could not connect to database.\rPlease verify the database settings in "
               "the .ini file.\r\r(ErrorMessage = %1, ErrorClass = %2)")
        .arg(aMessage, aClassName);
}
}  // namespace

TQORDatabaseConnection::TQORDatabaseConnection() : FQORDatabase(std::make_unique<TQORDatabase>()) {}

TQORDatabaseConnection::~TQORDatabaseConnection() = default;

void TQORDatabaseConnection::Connect(TQORServerDBTypes aDBType, const QString& aHostName,
                                     const QString& aDatabaseName, const QString& aUserName,
                                     const QString& aPassword, bool aForceUpdates) {
    TQORDatabase* database = GetSingleton()->QORDatabase();
    try {
        database->Connect(aDBType, aHostName, aDatabaseName, aUserName, aPassword, aForceUpdates);
    } catch (const Exception& e) {
        throw Exception(ConnectFailure(e.Message(), e.ClassName()));
    } catch (const std::exception& e) {
        throw Exception(
            ConnectFailure(QString::fromUtf8(e.what()), QStringLiteral("std::exception")));
    }
}

TQORDatabase* TQORDatabaseConnection::QORDatabase() const {
    QOR_ASSERT(FQORDatabase != nullptr,
               QStringLiteral("TQORDatabaseConnection.QORDatabase: database not assigned"));
    return FQORDatabase.get();
}
