/*
 * Keeps one process-wide title; while it is empty, callers get Qt's current application name
 * instead.
 */
#include "ApplicationTitle.h"

#include <QCoreApplication>

namespace {

QString& Title() {
    static QString title;
    return title;
}

}  // namespace

QString ApplicationTitle() {
    return Title().isEmpty() ? QCoreApplication::applicationName() : Title();
}

void SetApplicationTitle(const QString& aTitle) {
    Title() = aTitle;
}
