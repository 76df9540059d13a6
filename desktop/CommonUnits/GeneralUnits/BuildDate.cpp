#include "BuildDate.h"

#include <QDate>
#include <QLocale>

QString ProgramBuildDate() {
    return BuildDateText(__DATE__);
}

QString BuildDateText(const char* aCompilerDate) {
    // "Mmm dd yyyy" with English month names, the day padded with a blank.
    const QLocale english = QLocale::c();
    const QDate date = english.toDate(QString::fromLatin1(aCompilerDate).simplified(),
                                      QStringLiteral("MMM d yyyy"));
    return date.isValid() ? english.toString(date, QStringLiteral("dd-MMM-yyyy")) : QString();
}
