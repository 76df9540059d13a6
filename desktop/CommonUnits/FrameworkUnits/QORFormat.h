#pragma once
// Format patterns with tagged arguments, as the filters of record sets and row lists keep them.
// A pattern such as "%s=%d" is filled with a list of arguments of mixed kinds; the argument list
// owns copies of every value, so the caller's values may go out of scope.

#include <QChar>
#include <QList>
#include <QString>
#include <variant>

// One format argument. Texts of every kind are held as QString copies; Integer, 64-bit integer,
// Boolean, character and float values by value.
class TQORFormatArg {
  public:
    using Value = std::variant<int, qint64, bool, QChar, double, QString>;

    TQORFormatArg(int aValue) : FValue(aValue) {}
    TQORFormatArg(qint64 aValue) : FValue(aValue) {}
    TQORFormatArg(bool aValue) : FValue(aValue) {}
    TQORFormatArg(QChar aValue) : FValue(aValue) {}
    TQORFormatArg(double aValue) : FValue(aValue) {}
    TQORFormatArg(const QString& aValue) : FValue(aValue) {}
    TQORFormatArg(const char* aValue) : FValue(QString::fromUtf8(aValue)) {}

    const Value& value() const { return FValue; }
    bool operator==(const TQORFormatArg& aOther) const = default;

  private:
    Value FValue;
};

using TQORFormatArgs = QList<TQORFormatArg>;

// Fills aFormat with aArgs. Conversions: %d %u %x (integers), %s (texts and characters),
// %f %e (floats, with a precision) and %g (floats, general format), %% for a percent sign; each
// may carry an index "n:", "-" for left alignment, a width and a precision ("%.3d" pads to three
// digits), and the conversion letter may be upper case. Numbers always use "." as decimal
// separator. A conversion that does not fit its argument, or a missing argument, raises "Format
// '%s' invalid or incompatible with argument".
QString QORFormat(const QString& aFormat, const TQORFormatArgs& aArgs);
