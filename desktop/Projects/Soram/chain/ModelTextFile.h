#pragma once
// Text files exchanged with the model programs: lines ended by CR LF, characters in the
// Windows-1252 code page. Reading accepts LF, CR LF and CR line ends.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Windows-1252 bytes of a text; a character the code page lacks becomes "?".
QByteArray ToWindows1252(const QString& aText);
QString FromWindows1252(const QByteArray& aBytes);

// Writes every line followed by CR LF, replacing the file; false when it cannot be written.
bool SaveModelLines(const QString& aPath, const QStringList& aLines);
// The lines of a file (no line-end characters); an empty list for a missing file.
QStringList LoadModelLines(const QString& aPath);
// The lines of a text held in the database (LF, CR LF or CR), as SaveModelLines writes them;
// a final line end does not start another line.
QStringList SplitTextLines(const QString& aText);
// Reads a file as lines and writes them as CR LF lines to aTarget (a copy "as text").
bool CopyModelTextFile(const QString& aSource, const QString& aTarget);
// The file aName in aFolder, found without regard to case; empty when there is none.
QString FindFileNoCase(const QString& aFolder, const QString& aName);
// A file or folder name taken from database or user text is usable as one name inside its
// folder: not empty, no separator, not "." or "..", no ".." inside.
bool IsPlainFileName(const QString& aName);
