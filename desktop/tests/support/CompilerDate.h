#pragma once
// The dates on which the program may have been built, worked out from the compiler's date of
// a unit of the tests that the build compiles together with the program's BuildDate.cpp
// (tests/CMakeLists.txt), and read without the program's own routine.

#include <QDate>
#include <QString>
#include <QStringList>

// A compiler date "Mmm dd yyyy" (the day padded with a blank); invalid for any other text.
QDate CompilerDateOf(const char* aDate);
// dd-Mmm-yyyy, as the about box and the report show a date.
QString ShownDate(const QDate& aDate);
// The tests' compile date as shown, and the day before (after) it when they were compiled
// in the first (last) ten minutes of the day: the build may have run over midnight.
QStringList ProgramBuildDays();
