/*
 * Holds the database object behind a singleton and turns connection failures into one message that
 * points to the settings. Connect fetches the database from the singleton and passes the settings
 * on. When that raises, one helper adds the database file to the text and the other wraps text and
 * class name for the user.
 */
#include "QORDatabaseConnection.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString ConnectFailure(const QString& aMessage, const QString& aClassName) {
    // Both values are filled in by one arg call, so a percent sign with a digit inside a driver
    // message is not taken for a placeholder.
    return QStringLiteral(
               "Could not connect to database.\rPlease verify the database settings in "
               "the .ini file.\r\r(ErrorMessage = %1, ErrorClass = %2)")
        .arg(aMessage, aClassName);
}

// A driver's message about a database file ("database disk image is malformed") does not say
// which file: the message names it unless it does already.
QString NamingTheFile(const QString& aMessage, TQORServerDBTypes aDBType, const QString& aPath) {
    // For other database types the text is returned as it came, since the path is used as a file
    // name only for these two.
    if (aDBType != dtOpenODBCMSAccess && aDBType != dtFirebirdEmbedded) return aMessage;
    const QString file = QDir::toNativeSeparators(QFileInfo(aPath.trimmed()).absoluteFilePath());
    if (aPath.trimmed().isEmpty() || aMessage.contains(file)) return aMessage;
    return QStringLiteral("Database file %1: %2").arg(file, aMessage);
}
}  // namespace

TQORDatabaseConnection::TQORDatabaseConnection() : FQORDatabase(std::make_unique<TQORDatabase>()) {}

TQORDatabaseConnection::~TQORDatabaseConnection() = default;

void TQORDatabaseConnection::Connect(TQORServerDBTypes aDBType, const QString& aHostName,
                                     const QString& aDatabaseName, const QString& aUserName,
                                     const QString& aPassword, bool aForceUpdates) {
    TQORDatabase* database = GetSingleton()->QORDatabase();
    try {
        // Exception derives from std::exception, so its handler has to come first, or its own
        // message and class name would be lost.
        database->Connect(aDBType, aHostName, aDatabaseName, aUserName, aPassword, aForceUpdates);
    } catch (const Exception& e) {
        throw Exception(
            ConnectFailure(NamingTheFile(e.Message(), aDBType, aDatabaseName), e.ClassName()));
    } catch (const std::exception& e) {
        throw Exception(
            ConnectFailure(NamingTheFile(QString::fromUtf8(e.what()), aDBType, aDatabaseName),
                           QStringLiteral("std::exception")));
    }
}

TQORDatabase* TQORDatabaseConnection::QORDatabase() const {
    QOR_ASSERT(FQORDatabase != nullptr,
               QStringLiteral("TQORDatabaseConnection.QORDatabase: database not assigned"));
    return FQORDatabase.get();
}
