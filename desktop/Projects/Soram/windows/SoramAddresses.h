#pragma once
// The program's web site, opened with the desktop's default handler.
#include <QString>

inline const QString cWebsiteURL = QStringLiteral("https://www.modelvale.example/soram");
