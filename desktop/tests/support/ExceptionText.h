#pragma once
// The message of the exception an action raises, or "<no exception>".

#include <QString>
#include <functional>

#include "QORException.h"

inline QString MessageOf(const std::function<void()>& aAction) {
    try {
        aAction();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QStringLiteral("<no exception>");
}
