// The user manual that Help opens: installed beside the program, whole, with every page,
// picture and anchor it names; a manual that is missing is named in the message.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include "ApplicationSettings.h"
#include "QORDialogs.h"
#include "TfrmResults.h"
#include "Utils.h"

namespace {

QByteArray Bytes(const QString& aPath) {
    QFile file(aPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The manual's address as the built program forms it.
QString InstalledManual() {
    TApplicationSettings::SetProgramFolder(QStringLiteral(SORAMDESK_PROGRAM_DIR));
    const QString address = HelpFileURL();
    TApplicationSettings::SetProgramFolder(QString());
    return address;
}

// The files of a folder, relative to it.
QStringList FilesOf(const QString& aFolder) {
    QStringList files;
    QDirIterator it(aFolder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(aFolder).relativeFilePath(it.next());
    files.sort();
    return files;
}

}  // namespace

TEST(UserManual, TheProgramsAddressIsTheInstalledFirstPage) {
    const QString address = InstalledManual();
    EXPECT_EQ(address, QStringLiteral(SORAMDESK_PROGRAM_DIR "/manual/index.html"));
    EXPECT_TRUE(QFileInfo(address).isFile()) << address.toStdString();
}

// The installed folder is the source folder as it stands: no page missing, none left over.
TEST(UserManual, TheInstalledManualIsTheSource) {
    const QString installed = QFileInfo(InstalledManual()).path();
    const QString source = QStringLiteral(SORAM_MANUAL_SOURCE);
    const QStringList files = FilesOf(source);
    EXPECT_EQ(FilesOf(installed), files);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(Bytes(installed + QLatin1Char('/') + file),
                  Bytes(source + QLatin1Char('/') + file));
    }
}

// Every page, picture, style sheet and anchor that a page names exists, and every page and
// picture is reached from the first page's links.
TEST(UserManual, EveryLinkAndPictureItNamesExists) {
    const QDir manual(QFileInfo(InstalledManual()).path());
    const QStringList pages = manual.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_GE(pages.size(), 5);
    const QRegularExpression reference(QStringLiteral("\\b(href|src)=\"([^\"]*)\""));
    const QRegularExpression script(QStringLiteral("<script|\\bon[a-z]+=\""),
                                    QRegularExpression::CaseInsensitiveOption);
    QSet<QString> named;
    int checked = 0;
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString text = QString::fromUtf8(Bytes(manual.filePath(page)));
        EXPECT_FALSE(script.match(text).hasMatch()) << "the manual runs no script";
        for (auto it = reference.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(2);
            SCOPED_TRACE(target.toStdString());
            const QUrl url(target);
            if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
                continue;
            ASSERT_TRUE(url.scheme().isEmpty()) << "a link within the manual";
            ASSERT_FALSE(url.path().startsWith(QLatin1Char('/'))) << "a relative link";
            const QString file = url.path().isEmpty() ? page : url.path();
            const QString path = manual.filePath(file);
            EXPECT_TRUE(QFileInfo(path).isFile());
            named.insert(QDir::cleanPath(file));
            if (url.hasFragment()) {
                const QString anchor = QStringLiteral("id=\"%1\"").arg(url.fragment());
                EXPECT_TRUE(QString::fromUtf8(Bytes(path)).contains(anchor));
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
    for (const QString& file : FilesOf(manual.path())) {
        if (file == QLatin1String("index.html")) continue;
        EXPECT_TRUE(named.contains(file)) << file.toStdString() << " is named by no page";
    }
    // The pictures of the main windows.
    for (const char* picture :
         {"assessments", "applications", "applications_reused", "checker", "graph", "report"})
        EXPECT_TRUE(named.contains(QStringLiteral("images/%1.png").arg(QLatin1String(picture))))
            << picture;
}

// Without a manual beside the program Help names the file it could not open.
TEST(UserManual, AMissingManualIsNamed) {
    QTemporaryDir program;
    ASSERT_TRUE(program.isValid());
    // A desktop handler that, as the real one, fails on a file that is not there.
    QFile handler(program.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(handler.open(QIODevice::WriteOnly));
    handler.write("#!/bin/sh\ntest -e \"$1\" || exit 2\nexit 0\n");
    handler.close();
    handler.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", program.path().toUtf8() + ':' + path);
    QStringList shown;
    SetMessageDlgHandler([&shown](const QString& aText, TMsgDlgType aType, int) {
        EXPECT_EQ(aType, mtError);
        shown << aText;
        return mrOk;
    });
    TApplicationSettings::SetProgramFolder(program.path());
    const QString address = HelpFileURL();
    const bool opened = DoShellExecute(address);
    TApplicationSettings::SetProgramFolder(QString());
    SetMessageDlgHandler(nullptr);
    qputenv("PATH", path);
    EXPECT_EQ(address, program.path() + QStringLiteral("/manual/index.html"));
    EXPECT_FALSE(opened);
    EXPECT_EQ(shown, QStringList{QLatin1Char('"') + address +
                                 QStringLiteral("\" could not be opened: no program to open it "
                                                "was found.")});
}

// The Help button of the input files window opens the manual's page on that window.
TEST(UserManual, TheInputFilesWindowsHelpOpensItsPage) {
    QTemporaryDir handlerFolder;
    ASSERT_TRUE(handlerFolder.isValid());
    const QString argument = handlerFolder.filePath(QStringLiteral("argument"));
    QFile handler(handlerFolder.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(handler.open(QIODevice::WriteOnly));
    handler.write(
        QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit 0\n").arg(argument).toUtf8());
    handler.close();
    handler.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", handlerFolder.path().toUtf8() + ':' + path);
    QStringList shown;
    SetMessageDlgHandler([&shown](const QString& aText, TMsgDlgType, int) {
        shown << aText;
        return mrOk;
    });
    TApplicationSettings::SetProgramFolder(QStringLiteral(SORAMDESK_PROGRAM_DIR));
    TfrmResults window;
    window.btnHelp()->click();
    TApplicationSettings::SetProgramFolder(QString());
    SetMessageDlgHandler(nullptr);
    qputenv("PATH", path);
    EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('|')).toStdString();
    QFile opened(argument);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    const QString page = QUrl(QString::fromUtf8(opened.readAll())).toLocalFile();
    EXPECT_EQ(page, QStringLiteral(SORAMDESK_PROGRAM_DIR "/manual/results.html"));
    // The page describes the window.
    EXPECT_TRUE(
        QString::fromUtf8(Bytes(page))
            .contains(QStringLiteral("<h2 id=\"input-files\">The input files window</h2>")));
}
