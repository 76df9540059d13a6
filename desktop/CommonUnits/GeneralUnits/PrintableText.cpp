/*
 * Spells characters as \xHH where showing them could disturb the display. PrintableName escapes
 * control characters alone and keeps other Unicode text, while PrintableBytes lets only printable
 * ASCII through.
 */
#include "PrintableText.h"

bool IsControlCharacter(char32_t aCharacter) {
    return aCharacter < 0x20 || (aCharacter >= 0x7f && aCharacter < 0xa0);
}

QString EscapedCharacter(char32_t aCharacter) {
    // Two digits are the minimum, not a fixed width: a line feed gives \x0A, U+20AC gives \x20AC.
    return QStringLiteral("\\x") +
           QString::number(uint(aCharacter), 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QString PrintableBytes(const QString& aText, bool aUpperCase) {
    QString text;
    for (const QChar c : aText) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            text += aUpperCase ? c.toUpper() : c;
        else
            text += EscapedCharacter(c.unicode());
    }
    return text;
}

QString PrintableName(const QString& aText) {
    QString text;
    // Every control character lies below U+D800: no surrogate is split.
    for (const QChar c : aText) {
        if (IsControlCharacter(c.unicode()))
            text += EscapedCharacter(c.unicode());
        else
            text += c;
    }
    return text;
}
