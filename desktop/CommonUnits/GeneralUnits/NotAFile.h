#pragma once
// What stands at a path where a file is expected: a folder or a FIFO given for a file is
// named as what it is, not reported as missing.

#include <sys/types.h>

#include <QString>

// "File '<aPath>' is a folder, not a file" ("a FIFO (named pipe)", "a socket", "a device")
// for aMode, the mode that stat gave for aPath, of something that is no regular file. The
// path is shown with PrintableName.
QString NotAFileMessage(const QString& aPath, mode_t aMode);
// The same for what is at aPath (a link followed) now; empty when that is a file or nothing
// is found there.
QString NotAFileMessage(const QString& aPath);
