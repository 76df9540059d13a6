/*
 * Creates and removes the databases the tests work on by running the installed server tools and by
 * opening short-lived Qt SQL connections. Failures are kept as text in FError instead of being
 * thrown, so a caller checks Ok() or an empty name. The PostgreSQL server is one lazily made
 * object per process: its folder, port and running flag are set by Start and used by every later
 * statement, and Stop ends the server before it deletes the folder.
 */
#include "TestDatabases.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString cPgBin = QStringLiteral("/usr/lib/postgresql/15/bin");
const QString cIsql = QStringLiteral("/usr/bin/isql-fb");

// Runs a program with its arguments (no shell); the output, or an error text in aError.
bool RunProgram(const QString& aProgram, const QStringList& aArgs, QString& aError,
                const QByteArray& aInput = QByteArray(), int aTimeoutMs = 120000) {
    QProcess process;
    // Both output channels go into one text, so the error built below also holds what the program
    // wrote to its error channel.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(aProgram, aArgs);
    if (!process.waitForStarted(aTimeoutMs)) {
        aError = QStringLiteral("%1 did not start: %2").arg(aProgram, process.errorString());
        return false;
    }
    if (!aInput.isEmpty()) process.write(aInput);
    // Closing the channel gives the program its end of input; isql-fb reads its script from there
    // and would otherwise wait for more until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(aTimeoutMs)) {
        process.kill();
        // Collects the killed process before the QProcess object is destroyed.
        process.waitForFinished();
        aError = QStringLiteral("%1 did not finish").arg(aProgram);
        return false;
    }
    const QString output = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        aError =
            QStringLiteral("%1 failed (%2): %3").arg(aProgram).arg(process.exitCode()).arg(output);
        return false;
    }
    return true;
}

// The server refuses to run as root: then every server program runs as postgres.
bool RunAsServerUser(const QString& aProgram, const QStringList& aArgs, QString& aError) {
    if (geteuid() == 0) {
        // The "--" ends runuser's own options, so that arguments such as -D reach the server
        // program.
        return RunProgram(QStringLiteral("runuser"),
                          QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                      QStringLiteral("--"), aProgram} +
                              aArgs,
                          aError);
    }
    return RunProgram(aProgram, aArgs, aError);
}

// Binding to port 0 lets the kernel pick a free port, which getsockname then reads back. The
// socket is closed before the port is used, so the number is only a good guess and the caller must
// be ready to try again. 0 means that no port was found.
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(fd);
    return port;
}

}  // namespace

// FDir is declared before FPath in the class, so the folder exists when the path is built from it.
TempSqliteFile::TempSqliteFile() : FPath(FDir.filePath(QStringLiteral("test.db"))) {
    // An SQLite database without tables (a file of 0 bytes is refused as no database).
    const QString name = QStringLiteral("TempSqliteFile_%1").arg(quintptr(this), 0, 16);
    {
        // The inner block ends the handle and the query before removeDatabase, which needs a
        // connection that nobody uses any more. The object's address in the name keeps two living
        // objects from sharing a connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(FPath);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(QStringLiteral("CREATE TABLE EMPTY_DATABASE (A INTEGER)"));
            query.exec(QStringLiteral("DROP TABLE EMPTY_DATABASE"));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString TempFirebirdFile::SkipReason() {
    if (!QFileInfo(cIsql).isExecutable())
        return QStringLiteral("Firebird tools not installed (no %1)").arg(cIsql);
    return QString();
}

TempFirebirdFile::TempFirebirdFile() : FPath(FDir.filePath(QStringLiteral("test.fdb"))) {
    // The script goes in through standard input, so no script file is needed.
    const QString script =
        QStringLiteral("CREATE DATABASE '%1' USER '%2';\n").arg(FPath, UserName());
    QString error;
    if (!RunProgram(cIsql, {QStringLiteral("-q")}, error, script.toUtf8())) {
        FError = error;
    } else if (!QFileInfo::exists(FPath)) {
        // A normal exit of isql-fb is not taken as proof; the file itself must be there.
        FError = QStringLiteral("isql-fb did not create %1").arg(FPath);
    }
}

QString PostgresServer::SkipReason() {
    for (const char* program : {"initdb", "pg_ctl", "postgres"}) {
        const QString path = cPgBin + QLatin1Char('/') + QLatin1String(program);
        if (!QFileInfo(path).isExecutable())
            return QStringLiteral("PostgreSQL not installed (no %1)").arg(path);
    }
    return QString();
}

namespace {
std::unique_ptr<PostgresServer>& ServerInstance() {
    // Made on the first call. If StopAll was not called, the destructor still stops the server
    // when the process ends.
    static std::unique_ptr<PostgresServer> server;
    return server;
}
}  // namespace

PostgresServer& PostgresServer::Get() {
    auto& server = ServerInstance();
    if (!server) {
        // The object is stored before Start runs, so a failed start is kept with its error and not
        // repeated by each test that calls Get.
        server.reset(new PostgresServer());
        server->Start();
    }
    return *server;
}

void PostgresServer::StopAll() {
    ServerInstance().reset();
}

PostgresServer::PostgresServer() = default;

PostgresServer::~PostgresServer() {
    Stop();
}

QString PostgresServer::Host() const {
    return QStringLiteral("127.0.0.1:%1").arg(FPort);
}

void PostgresServer::Start() {
    // mkdtemp replaces the XXXXXX in this buffer, so the real folder name is read from it
    // afterwards.
    QByteArray pattern = QDir::temp().filePath(QStringLiteral("soram-pg-XXXXXX")).toLocal8Bit();
    if (!mkdtemp(pattern.data())) {
        FError = QStringLiteral("cannot create a temporary folder");
        return;
    }
    FDir = QString::fromLocal8Bit(pattern);
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        // mkdtemp opens the folder to its owner alone. As root it must therefore be handed over,
        // or initdb, run as postgres, could not write into it.
        if (!pw || chown(pattern.constData(), pw->pw_uid, pw->pw_gid) != 0) {
            FError = QStringLiteral("cannot hand %1 to the postgres user").arg(FDir);
            return;
        }
    }
    const QString data = FDir + QStringLiteral("/data");
    QString error;
    // The fixed encoding and locale make the cluster the same on every machine; -N skips the sync
    // to disk, which throw-away data does not need.
    if (!RunAsServerUser(
            cPgBin + QStringLiteral("/initdb"),
            {QStringLiteral("-D"), data, QStringLiteral("-A"), QStringLiteral("trust"),
             QStringLiteral("-U"), UserName(), QStringLiteral("-N"), QStringLiteral("-E"),
             QStringLiteral("UTF8"), QStringLiteral("--locale=C")},
            error)) {
        FError = error;
        return;
    }
    // One role must give a password (the masking tests); every other user is trusted.
    {
        QFile hba(data + QStringLiteral("/pg_hba.conf"));
        if (!hba.open(QIODevice::ReadOnly)) {
            FError = QStringLiteral("cannot read %1").arg(hba.fileName());
            return;
        }
        // PostgreSQL uses the first rule that matches, so the password rule must stand before the
        // trust rules written by initdb. The server is not running yet and reads the file when it
        // starts.
        const QByteArray rules = QByteArrayLiteral("host all ") + PasswordUserName().toLatin1() +
                                 QByteArrayLiteral(" 127.0.0.1/32 scram-sha-256\n") + hba.readAll();
        hba.close();
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) || hba.write(rules) < 0) {
            FError = QStringLiteral("cannot write %1").arg(hba.fileName());
            return;
        }
    }
    // Another process may take the free port first: try a few.
    for (int attempt = 0; attempt < 5; ++attempt) {
        FPort = FreeLoopbackPort();
        // With -k the server's Unix socket also lies in FDir and not in a shared system folder.
        const QString options =
            QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                .arg(FPort)
                .arg(FDir);
        // pg_ctl waits until the server accepts connections, for 60 seconds at most. That is less
        // than the 120 seconds of RunProgram, so pg_ctl can report its own failure before it would
        // be killed.
        if (RunAsServerUser(
                cPgBin + QStringLiteral("/pg_ctl"),
                {QStringLiteral("-D"), data, QStringLiteral("-w"), QStringLiteral("-t"),
                 QStringLiteral("60"), QStringLiteral("-l"), FDir + QStringLiteral("/server.log"),
                 QStringLiteral("-o"), options, QStringLiteral("start")},
                error)) {
            FRunning = true;
            // Drops the text of an earlier failed attempt, since Ok() looks only at FError.
            FError.clear();
            return;
        }
        QFile log(FDir + QStringLiteral("/server.log"));
        log.open(QIODevice::ReadOnly);
        FError = error + QStringLiteral("\n") + QString::fromLocal8Bit(log.readAll());
    }
}

void PostgresServer::Stop() {
    if (FRunning) {
        QString error;
        // An immediate stop skips the orderly shutdown, as the data is deleted right afterwards.
        RunAsServerUser(cPgBin + QStringLiteral("/pg_ctl"),
                        {QStringLiteral("-D"), FDir + QStringLiteral("/data"), QStringLiteral("-m"),
                         QStringLiteral("immediate"), QStringLiteral("stop")},
                        error);
        FRunning = false;
    }
    if (!FDir.isEmpty()) QDir(FDir).removeRecursively();
    FDir.clear();
}

bool PostgresServer::RunAdminStatement(const QString& aSql) {
    const QString connection = QStringLiteral("soram_test_admin");
    {
        // As with the SQLite file, the handle and the query must be gone before removeDatabase.
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        admin.setHostName(QStringLiteral("127.0.0.1"));
        admin.setPort(FPort);
        admin.setUserName(UserName());
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (!admin.open()) {
            FError = admin.lastError().text();
        } else {
            QSqlQuery query(admin);
            if (!query.exec(aSql)) FError = query.lastError().text();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return FError.isEmpty();
}

bool PostgresServer::CreatePasswordUser() {
    // The flag keeps a second call from repeating CREATE ROLE, which fails for a role that exists.
    if (!FPasswordUserMade)
        FPasswordUserMade = RunAdminStatement(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'")
                                                  .arg(PasswordUserName(), Password()));
    return FPasswordUserMade;
}

QString PostgresServer::CreateDatabase() {
    // The number goes up before the statement runs, so a name is not tried twice, even after a
    // failure: soram_test_1, soram_test_2 and so on.
    const QString name = QStringLiteral("soram_test_%1").arg(++FDatabaseCount);
    return RunAdminStatement(QStringLiteral("CREATE DATABASE %1").arg(name)) ? name : QString();
}
