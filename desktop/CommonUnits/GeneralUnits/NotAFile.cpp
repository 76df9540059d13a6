/*
 * Words the message for a path that leads to something other than a regular file. The overload
 * with a path alone gets the mode from stat and passes it to the other one.
 */
#include "NotAFile.h"

#include <sys/stat.h>

#include <QFile>

#include "PrintableText.h"

QString NotAFileMessage(const QString& aPath, mode_t aMode) {
    // "a device" is what remains after the other tests, so the caller must have ruled out a
    // regular file.
    const QString kind = S_ISDIR(aMode)    ? QStringLiteral("a folder")
                         : S_ISFIFO(aMode) ? QStringLiteral("a FIFO (named pipe)")
                         : S_ISSOCK(aMode) ? QStringLiteral("a socket")
                                           : QStringLiteral("a device");
    return QStringLiteral("File '%1' is %2, not a file").arg(PrintableName(aPath), kind);
}

QString NotAFileMessage(const QString& aPath) {
    struct stat st {};
    // A stat that fails for whatever reason gives an empty text, just as a regular file does.
    if (::stat(QFile::encodeName(aPath).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    return NotAFileMessage(aPath, st.st_mode);
}
