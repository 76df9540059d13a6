#pragma once
// The application's title: the program's name and version as the window captions and the
// message boxes show it. It is kept here and not as Qt's application display name, which
// the desktop would append to every window title a second time.

#include <QString>

// The title set last; the application's name until one is set.
QString ApplicationTitle();
void SetApplicationTitle(const QString& aTitle);
