#pragma once
// The date on which the program was built, as the about box and the report show it.

#include <QString>

// The program's build date as dd-Mmm-yyyy, as 05-Mar-2026: the compiler's date of the unit
// BuildDate.cpp, which the build compiles again whenever a source of the program changed.
QString ProgramBuildDate();
// A compiler date ("Mar  5 2026", as __DATE__ gives it) as dd-Mmm-yyyy; empty when the text
// is no such date.
QString BuildDateText(const char* aCompilerDate);
