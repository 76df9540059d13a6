#pragma once
// Small helpers of the model-output text reader.

#include <QString>

#include "QORException.h"

// Failures of the text reader that are its own (a missing file).
class EWqError : public Exception {
  public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EWqError"); }
};

// True when the text is a finite number written with "." as decimal separator.
bool WqStrIsFloat(const QString& Str);
