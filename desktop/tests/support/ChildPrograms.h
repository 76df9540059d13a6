#pragma once
// The programs this test process has started and that have not ended yet (Linux: read from
// /proc), each as its command line with blanks between the words. A program that has ended
// but was not yet collected by its starter is not counted.

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>

inline QStringList RunningChildPrograms() {
    QStringList programs;
    const QString self = QString::number(::getpid());
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        entry.toInt(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const QString line = QString::fromLocal8Bit(stat.readAll());
        const qsizetype close = line.lastIndexOf(QLatin1Char(')'));
        if (close < 0) continue;
        const QStringList rest = line.mid(close + 2).split(QLatin1Char(' '));
        if (rest.size() < 2 || rest[1] != self || rest[0] == QStringLiteral("Z")) continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
        if (!cmdline.open(QIODevice::ReadOnly)) continue;
        QByteArray words = cmdline.readAll();
        words.replace('\0', ' ');
        programs << QString::fromLocal8Bit(words.trimmed());
    }
    return programs;
}

// Whether one of those programs' command lines holds aText.
inline bool ChildProgramRuns(const QString& aText) {
    for (const QString& program : RunningChildPrograms())
        if (program.contains(aText)) return true;
    return false;
}
