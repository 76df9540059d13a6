#pragma once
// Small helpers of the row tests: readable QString output and the message of a failure.

#include <gtest/gtest.h>

#include <QString>
#include <ostream>

#include "QORException.h"

inline void PrintTo(const QString& aText, std::ostream* aStream) {
    *aStream << '"' << aText.toStdString() << '"';
}

// The message of the exception aAction raises, or "<no exception>".
template <class F>
QString lfMessageOf(F aAction) {
    try {
        aAction();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}
