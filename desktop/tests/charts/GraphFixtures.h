#pragma once
// Small result files for the graphs window's tests, written into a temporary folder, and
// the recorder of the message boxes the window shows.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "QORDialogs.h"

// Collects every message box and answers OK; the previous handler comes back afterwards.
class TMessageRecorder {
  public:
    TMessageRecorder() {
        FPrevious = SetMessageDlgHandler([this](const QString& aText, TMsgDlgType, int) {
            FMessages << aText;
            return mrOk;
        });
    }
    ~TMessageRecorder() { SetMessageDlgHandler(FPrevious); }
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    QStringList FMessages;

  private:
    TMessageDlgHandler FPrevious;
};

inline void WriteFile(const QString& aPath, const QStringList& aLines) {
    QDir().mkpath(QFileInfo(aPath).path());
    QFile file(aPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write((aLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

// The head of a .out file as the model writes it: option note, unit lines and lines of
// another variable before the compound lines.
inline QStringList OutHead() {
    return {QStringLiteral("* Option PrintCumulatives was set to false"),
            QStringLiteral("* Unit for DepWat is (m)"),
            QStringLiteral("    0.042 01-Jan-2000-01h00  DepWat_1 0.1000E+00"),
            QStringLiteral("    0.042 01-Jan-2000-01h00  DepWat_2 0.1000E+00"),
            QStringLiteral("    0.042 01-Jan-2000-01h00  DepWat_3 0.1000E+00"),
            QStringLiteral("* Unit for ConLiqWatNLAvg is (g.m-3)")};
}

// A .xpo line 1 of a compound and target year.
inline QString XpoHeader(const QString& aCompound, int aYear) {
    return QStringLiteral(
               "* Table: Exposure concentrations of substance %1 in the water layer "
               "in the target year %2")
        .arg(aCompound)
        .arg(aYear);
}

// A .sum part with the targets, each with its own relevant period, and their table.
inline QStringList SumTargets() {
    return {
        QStringLiteral("* LIMNEX REPORT: Time weighted average exposure concentrations (TWA) "
                       "water layer selected year"),
        QStringLiteral("* Targets:"),
        QStringLiteral("* TWA_7d       TWA period:   7.0 d Time window Start date:  01-Jan  End "
                       "date:  31-Dec"),
        QStringLiteral("* Fish         TWA period:  20.6 d Time window Start date:  01-Mar  End "
                       "date:  30-Sep"),
        QStringLiteral(" "),
        QStringLiteral("* Target  TWA period    Maximum TWA             TWA"),
        QStringLiteral("*                       Start                  (ug/L)"),
        QStringLiteral("* -----------------------------------------------------"),
        QStringLiteral("TWA_7d       7.0   12-Mar-2000-00h00   0.1234E+00"),
        QStringLiteral("Fish        20.6   02-Apr-2000-00h00   0.0567E+00"),
        QStringLiteral("* End of LIMNEX REPORT: Time weighted average exposure concentrations"),
        QStringLiteral("Warnings 0")};
}
