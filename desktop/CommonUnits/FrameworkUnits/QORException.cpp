/*
 * Builds the texts that exceptions carry and reads them back.
 */
#include "QORException.h"

#include <QFileInfo>

// FUtf8 is built from FMessage because aMessage has been moved from; this needs FMessage declared
// first.
Exception::Exception(QString aMessage) : FMessage(std::move(aMessage)), FUtf8(FMessage.toUtf8()) {}

EAssertionFailed::EAssertionFailed(const QString& aText, const char* aFile, int aLine)
    : Exception(QStringLiteral("%1 (%2, line %3)")
                    .arg(aText, QFileInfo(QString::fromUtf8(aFile)).fileName())
                    .arg(aLine)) {}

QString ErrorMessageOf(const std::exception& aError) {
    if (const auto* e = dynamic_cast<const Exception*>(&aError)) return e->Message();
    return QString::fromLocal8Bit(aError.what());
}
