#pragma once
// The singleton that owns the program's one TQORDatabase.

#include "QORDatabase.h"
#include "QORSingleton.h"

class TQORDatabaseConnection : public TQORSingleton<TQORDatabaseConnection> {
    QOR_SINGLETON(TQORDatabaseConnection)
  public:
    TQORDatabaseConnection();

    // TQORDatabase::Connect; every failure becomes the ".ini file" message.
    static void Connect(TQORServerDBTypes aDBType, const QString& aHostName,
                        const QString& aDatabaseName, const QString& aUserName,
                        const QString& aPassword, bool aForceUpdates);
    TQORDatabase* QORDatabase() const;

  protected:
    ~TQORDatabaseConnection() override;

  private:
    std::unique_ptr<TQORDatabase> FQORDatabase;
};
