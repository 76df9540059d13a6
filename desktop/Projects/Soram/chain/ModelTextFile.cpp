/*
 * Converts between Unicode strings and Windows-1252 bytes and does the line-based file work on
 * top. Loading decodes the bytes and then splits them; saving encodes line by line; copying is a
 * load followed by a save. Both conversions share one table for the bytes 0x80 to 0x9F.
 */
#include "ModelTextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <array>

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where the code page defines no character.
constexpr std::array<char16_t, 32> cHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QByteArray ToWindows1252(const QString& aText) {
    QByteArray bytes;
    bytes.reserve(aText.size());
    for (const QChar c : aText) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        char byte = '?';
        // Index i stands for byte 0x80 + i: 0x20AC is found at index 0 and becomes 0x80. A
        // character stored as two surrogates gives two question marks.
        for (std::size_t i = 0; i < cHighControls.size(); ++i) {
            if (cHighControls[i] != 0 && cHighControls[i] == u) byte = static_cast<char>(0x80 + i);
        }
        bytes.append(byte);
    }
    return bytes;
}

QString FromWindows1252(const QByteArray& aBytes) {
    QString text;
    text.reserve(aBytes.size());
    for (const char b : aBytes) {
        const auto byte = static_cast<unsigned char>(b);
        // A byte without a table entry keeps its value as code point: 0x80 becomes 0x20AC, but
        // 0x81 becomes U+0081.
        if (byte >= 0x80 && byte < 0xA0 && cHighControls[byte - 0x80] != 0)
            text.append(QChar(cHighControls[byte - 0x80]));
        else
            text.append(QChar(byte));
    }
    return text;
}

bool SaveModelLines(const QString& aPath, const QStringList& aLines) {
    QSaveFile file(aPath);
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (const QString& line : aLines) {
        file.write(ToWindows1252(line));
        file.write("\r\n", 2);
    }
    // QSaveFile replaces the target only here, and commit fails if an earlier write failed, so the
    // writes above need no test of their own.
    return file.commit();
}

QStringList SplitTextLines(const QString& aText) {
    QString text = aText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF must be replaced before this, or each pair would count as two line ends.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Splitting an empty text would give one empty line instead of none. Only one final line end
    // is dropped below, so "a\n\n" gives "a" and an empty line.
    if (text.isEmpty()) return {};
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QStringList LoadModelLines(const QString& aPath) {
    QFile file(aPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return SplitTextLines(FromWindows1252(file.readAll()));
}

bool CopyModelTextFile(const QString& aSource, const QString& aTarget) {
    // LoadModelLines answers an empty list for a missing file, so without this test an empty
    // target would be written.
    if (!QFileInfo::exists(aSource)) return false;
    return SaveModelLines(aTarget, LoadModelLines(aSource));
}

QString FindFileNoCase(const QString& aFolder, const QString& aName) {
    const QDir dir(aFolder);
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(aName, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return QString();
}

bool IsPlainFileName(const QString& aName) {
    if (aName.trimmed().isEmpty()) return false;
    if (aName.contains(QLatin1Char('/')) || aName.contains(QLatin1Char('\\'))) return false;
    if (aName.contains(QChar(0))) return false;
    // The test covers the whole name, so "a..b" is refused as well.
    return !aName.contains(QStringLiteral(".."));
}
