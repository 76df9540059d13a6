/*
 * Packs a model's error lines into one comma text and unpacks it for display. The two functions
 * are coupled: the pattern in the reader repeats the literal prefix the writer puts in its first
 * item, so both must change together.
 */
#include "ModelErrorText.h"

#include <QRegularExpression>

#include "TVOXAList.h"

namespace {

const QString cErrorInModel = QStringLiteral("Error in model: ");

}  // namespace

QString ModelErrorMessage(const QString& aModelName, const QStringList& aLines) {
    return CommaText(QStringList{cErrorInModel + aModelName} + aLines);
}

QString ReadableErrorMessage(const QString& aStored) {
    // The first item holds blanks, so the comma text starts with a quote.
    static const QRegularExpression stored(
        QStringLiteral("^(running model \\S+ failed:) (\"Error in model: .*)$|^(\"Error in "
                       "model: .*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = stored.match(aStored);
    if (!match.hasMatch()) return aStored;
    QStringList lines;
    if (!match.captured(1).isEmpty()) lines << match.captured(1);
    // Groups 1 and 2 belong to the pattern's first alternative, group 3 to the second, so an empty
    // group 1 selects group 3.
    const QString commaText = match.captured(1).isEmpty() ? match.captured(3) : match.captured(2);
    for (const QString& item : SplitDelimitedText(commaText, QLatin1Char(',')))
        if (!item.trimmed().isEmpty()) lines << item.trimmed();
    return lines.join(QLatin1Char('\n'));
}
