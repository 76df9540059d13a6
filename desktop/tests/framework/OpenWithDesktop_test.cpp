// Documents and addresses open through the desktop's handler; when no program takes one,
// the user is told which.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "QORDialogs.h"
#include "Utils.h"
#include "param_name.h"

namespace {

struct THandlerCase {
    const char* Name;
    int ExitCode;  // of the desktop's handler
    bool Opened;
};

void PrintTo(const THandlerCase& aCase, std::ostream* aOut) {
    *aOut << aCase.Name;
}

class DesktopHandler : public ::testing::TestWithParam<THandlerCase> {
  protected:
    // A handler named xdg-open first on the search path: it notes its argument and ends with
    // the case's exit code.
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FOldPath = qgetenv("PATH");
        QFile script(FDir.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n")
                         .arg(ArgumentFile())
                         .arg(GetParam().ExitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", FDir.path().toUtf8() + ':' + FOldPath);
        SetMessageDlgHandler([this](const QString& aText, TMsgDlgType aType, int) {
            EXPECT_EQ(aType, mtError);
            FShown << aText;
            return mrOk;
        });
    }
    void TearDown() override {
        SetMessageDlgHandler(nullptr);
        qputenv("PATH", FOldPath);
    }
    QString ArgumentFile() const { return FDir.filePath(QStringLiteral("argument")); }
    QString Argument() const {
        QFile file(ArgumentFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir FDir;
    QByteArray FOldPath;
    QStringList FShown;
};

TEST_P(DesktopHandler, OpensAnAddressOrSaysItCouldNot) {
    const QString address = QStringLiteral("https://example.org/manual?page=1");
    EXPECT_EQ(DoShellExecute(address), GetParam().Opened);
    EXPECT_EQ(Argument(), address);
    const QStringList expected =
        GetParam().Opened ? QStringList()
                          : QStringList{QStringLiteral("\"https://example.org/manual?page=1\" "
                                                       "could not be opened: no program to open "
                                                       "it was found.")};
    EXPECT_EQ(FShown, expected);
}

TEST_P(DesktopHandler, OpensADocumentAsAFileAddress) {
    const QString document = FDir.filePath(QStringLiteral("manual text.md"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(DoShellExecute(document), GetParam().Opened);
    EXPECT_EQ(Argument(),
              QStringLiteral("file://") + FDir.path() + QStringLiteral("/manual%20text.md"));
    EXPECT_EQ(FShown.size(), GetParam().Opened ? 0 : 1);
    if (!FShown.isEmpty()) {
        EXPECT_TRUE(FShown.first().startsWith(QLatin1Char('"') + document));
    }
}

// A file that is no program, and a folder, are handed to the desktop's handler rather than
// started.
TEST_P(DesktopHandler, AFileToExecuteThatIsNoProgramGoesToTheHandler) {
    const QString document = FDir.filePath(QStringLiteral("report.txt"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString folder = FDir.filePath(QStringLiteral("results"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& path : {document, folder}) {
        SCOPED_TRACE(path.toStdString());
        QFile::remove(ArgumentFile());
        const int answer = WqFileExecute(path, QString(), FDir.path(), SW_SHOW);
        // the shell's answers: above 32 a success, 2 "file not found"
        EXPECT_EQ(answer, GetParam().Opened ? 42 : 2);
        EXPECT_EQ(Argument(), QStringLiteral("file://") + path);
    }
    EXPECT_TRUE(FShown.isEmpty());
}

// A handler that tries programs one after the other for longer than the wait: its later
// failure is told as well, for an address and for a document.
TEST_P(DesktopHandler, AHandlerThatEndsLateIsHeardOf) {
    QFile script(FDir.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    script.write(QStringLiteral("#!/bin/sh\nsleep 1\nexit %1\n").arg(GetParam().ExitCode).toUtf8());
    script.close();
    const QString document = FDir.filePath(QStringLiteral("slow.txt"));
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SetDesktopHandlerWaitMs(100);
    for (const QString& target : {QStringLiteral("https://example.org/slow"), document}) {
        SCOPED_TRACE(target.toStdString());
        FShown.clear();
        EXPECT_TRUE(DoShellExecute(target));
        EXPECT_TRUE(FShown.isEmpty());
        QTest::qWait(2500);
        EXPECT_EQ(FShown.size(), GetParam().Opened ? 0 : 1);
    }
    SetDesktopHandlerWaitMs(cDesktopHandlerWaitMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopHandler,
                         ::testing::Values(THandlerCase{"ProgramFound", 0, true},
                                           THandlerCase{"NoProgram", 3, false},
                                           THandlerCase{"ActionFailed", 4, false}),
                         [](const auto& aInfo) { return ParamName(aInfo.param.Name); });

}  // namespace
