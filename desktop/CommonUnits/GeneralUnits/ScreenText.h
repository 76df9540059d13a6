#pragma once

#include <QString>

// A message as it is shown on screen: "\r\n", "\n\r" and a lone "\r" of the stored texts
// are line breaks.
QString ScreenText(QString aText);
