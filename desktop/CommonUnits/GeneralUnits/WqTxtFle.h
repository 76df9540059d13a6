#pragma once
// A plain text file read line by line, each line split into words. Callers decide which
// words they take; the reader knows no file format.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "WqLine.h"
#include "WqUtil.h"

class TWqTextFile {
  public:
    // Raises EWqError "File '<name>' not found" for a missing file and EInOutError when
    // the file cannot be opened. No line is read yet.
    explicit TWqTextFile(const QString& FileName);
    TWqTextFile(const TWqTextFile&) = delete;
    TWqTextFile& operator=(const TWqTextFile&) = delete;

    const QString& FileName() const { return FFileName; }
    // The line last read.
    TWqLine& Line() { return FLine; }
    const TWqLine& Line() const { return FLine; }

    // Reads the next line (ended by LF, CR LF or CR) into Line; false at the end of the
    // file, Line then stays as it was.
    bool NextLine();
    // True once the last line has been read, or for an empty file.
    bool GetEof();
    // Read at least one line, until a line matches WordArray / has a number as its first
    // word, or the file ends; true when stopped on such a line.
    bool SkipUntil(const QStringList& WordArray);
    bool SkipUntilFloat();

  private:
    // Appends the next chunk of the file to FBuffer (dropping the used bytes before FPos);
    // false at the end of the file.
    bool FillBuffer();

    QString FFileName;
    QFile FFile;
    QByteArray FBuffer;  // bytes read from the file; FPos is the first one not yet used
    qsizetype FPos = 0;
    TWqLine FLine;
};
