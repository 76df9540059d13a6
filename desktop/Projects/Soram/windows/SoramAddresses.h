#pragma once
// The addresses the program opens with the desktop's default handler.
#include <QString>

// The user manual.
inline const QString cHelpFileURL = QStringLiteral("https://www.modelvale.example/soram/manual");
// The program's web site.
inline const QString cWebsiteURL = QStringLiteral("https://www.modelvale.example/soram");
