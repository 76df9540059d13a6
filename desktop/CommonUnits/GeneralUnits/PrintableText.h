#pragma once
// Text from outside (the bytes of a model's file, a file name, a caption) as a message or a
// page shows it: a character that would act on the display instead of showing, or garble
// it, is spelled \xHH.

#include <QString>

// A control character: C0 (U+0000 to U+001F), DEL (U+007F) or C1 (U+0080 to U+009F).
bool IsControlCharacter(char32_t aCharacter);
// aCharacter as \xHH: its code in upper-case hex digits, at least two.
QString EscapedCharacter(char32_t aCharacter);
// aText with every character that is not printable ASCII as \xHH: the bytes of a file read
// as Latin-1. aUpperCase: the printable ones in upper case.
QString PrintableBytes(const QString& aText, bool aUpperCase = false);
// aText with every control character as \xHH and every other one as it is: a file name.
QString PrintableName(const QString& aText);
