#pragma once
// A fresh copy of the template database per test, opened as the program opens it, and
// the sqlite3 command line to look at the rows behind the program's back.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "QORDatabaseConnection.h"
#include "QORSaver.h"
#include "support/ExceptionText.h"

class DataModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FPath = FDir.filePath(QStringLiteral("_Soram.MDB"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SORAM_TEMPLATE_DB), FPath));
        QFile::setPermissions(FPath, QFile::ReadOwner | QFile::WriteOwner);
        TQORDatabaseConnection::CreateSingleton();
        TQORSaver::CreateSingleton();
        DB()->SetBoolTrue(QStringLiteral("True"));
        DB()->SetBoolFalse(QStringLiteral("False"));
        if (ConnectInSetUp()) Connect();
    }

    void TearDown() override {
        TQORSaver::DestroySingleton();
        TQORDatabaseConnection::DestroySingleton();
    }

    virtual bool ConnectInSetUp() const { return true; }

    void Connect(bool aForceUpdates = false) {
        TQORDatabaseConnection::Connect(dtOpenODBCMSAccess, QString(), FPath, QString(), QString(),
                                        aForceUpdates);
    }

    static TQORDatabase* DB() { return TQORDatabaseConnection::GetSingleton()->QORDatabase(); }

    // Runs one statement through the sqlite3 command line; its output, trimmed.
    QString Sql(const QString& aStatement) const {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {FPath, aStatement});
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir FDir;
    QString FPath;
};

// The message of a refusal, or "" when the call passed.
template <class F>
QString RefusalOf(F aCall) {
    try {
        aCall();
    } catch (const EQORStateValueError& e) {
        return e.Message();
    }
    return QString();
}
