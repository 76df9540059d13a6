/*
 * Reads a file in chunks and hands it out line by line. NextLine looks for a line end in the
 * buffer, calls FillBuffer when it finds none, and passes the text to the TWqLine, which splits
 * it. GetEof may itself read a chunk, so it can raise a read error. The Skip methods are loops
 * over NextLine and leave the line they stopped on in Line.
 */
#include "WqTxtFle.h"

#include <QFileInfo>

namespace {
constexpr qint64 cChunkSize = 64 * 1024;
}

TWqTextFile::TWqTextFile(const QString& FileName) : FFileName(FileName), FFile(FileName) {
    // A folder fails this test as well and is reported as not found.
    if (!QFileInfo(FileName).isFile())
        throw EWqError(QStringLiteral("File '") + FileName + QStringLiteral("' not found"));
    if (!FFile.open(QIODevice::ReadOnly)) {
        throw EInOutError(
            QStringLiteral("Cannot open file '%1': %2").arg(FileName, FFile.errorString()));
    }
}

bool TWqTextFile::FillBuffer() {
    if (FFile.atEnd()) return false;
    const QByteArray chunk = FFile.read(cChunkSize);
    // An empty chunk is either a read error or the end of the file; only the error state tells
    // them apart.
    if (chunk.isEmpty()) {
        if (FFile.error() != QFileDevice::NoError) {
            throw EInOutError(
                QStringLiteral("Cannot read file '%1': %2").arg(FFileName, FFile.errorString()));
        }
        return false;
    }
    // Used bytes are dropped only after a successful read, so a failed one leaves buffer and
    // position unchanged. Pointers into FBuffer are invalid from here on.
    FBuffer.remove(0, FPos);
    FPos = 0;
    FBuffer.append(chunk);
    return true;
}

bool TWqTextFile::GetEof() {
    return FPos >= FBuffer.size() && !FillBuffer();
}

bool TWqTextFile::NextLine() {
    if (GetEof()) return false;
    // Offsets from FPos, which FillBuffer may move.
    qsizetype length = -1;
    // Bytes already searched are not looked at again when a line runs over several chunks.
    qsizetype searched = 0;
    while (true) {
        const char* begin = FBuffer.constData() + FPos;
        const qsizetype available = FBuffer.size() - FPos;
        for (qsizetype i = searched; i < available; ++i) {
            if (begin[i] == '\n' || begin[i] == '\r') {
                length = i;
                break;
            }
        }
        if (length >= 0) {
            // A CR as the last byte read may be the first half of a CR LF.
            if (begin[length] == '\r' && length == available - 1) FillBuffer();
            break;
        }
        searched = available;
        if (!FillBuffer()) break;
    }
    // Taken again because FillBuffer may have moved the data; length still holds, being counted
    // from FPos.
    const char* begin = FBuffer.constData() + FPos;
    const qsizetype available = FBuffer.size() - FPos;
    qsizetype next = available;
    if (length >= 0) {
        next = length + 1;
        // For "ab\r\ncd" length is 2 and next goes from 3 to 4. Without this step the LF would
        // count as an extra empty line.
        if (begin[length] == '\r' && next < available && begin[next] == '\n') ++next;
    } else {
        // The last line of the file has no line end: all that is left belongs to it.
        length = available;
    }
    // One character per byte, so word positions are byte positions, as the files are
    // single-byte text.
    const QString text = QString::fromLatin1(begin, length);
    // Moved on before the split, so after a line with too many words the next call reads the line
    // behind it.
    FPos += next;
    FLine.SetStr(text);
    return true;
}

bool TWqTextFile::SkipUntil(const QStringList& WordArray) {
    // The search starts behind the current line, which is not tested itself.
    while (NextLine()) {
        if (FLine.Match(WordArray)) return true;
    }
    return false;
}

bool TWqTextFile::SkipUntilFloat() {
    while (NextLine()) {
        if (FLine.NoOfWords() > 0 && WqStrIsFloat(FLine.GetWord(1))) return true;
    }
    return false;
}
