#pragma once
// Readable QString output in the row tests, and the message of a failure.

#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "support/ExceptionText.h"

inline void PrintTo(const QString& aText, std::ostream* aStream) {
    *aStream << '"' << aText.toStdString() << '"';
}
