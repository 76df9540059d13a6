/*
 * Turns line breaks into "\n", pairs first so that none counts twice.
 */
#include "ScreenText.h"

QString ScreenText(QString aText) {
    aText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    aText.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    aText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return aText;
}
