#pragma once
// The framework's exception classes. Every failure carries the text the user or the
// developer must see; the class name travels with it because the connection's
// "could not connect" message reports it.

#include <QByteArray>
#include <QString>
#include <exception>

// Base class of every exception the desktop program raises itself.
class Exception : public std::exception {
  public:
    explicit Exception(QString aMessage);
    const QString& Message() const { return FMessage; }
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return FUtf8.constData(); }

  private:
    QString FMessage;
    QByteArray FUtf8;
};

// A refusal the user must see that leaves every object usable: a locked row or list,
// a failed field rule, a failed uniqueness test.
class EQORStateValueError : public Exception {
  public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EQORStateValueError"); }
};

// A programming error: the text is followed by the source file and line.
class EAssertionFailed : public Exception {
  public:
    EAssertionFailed(const QString& aText, const char* aFile, int aLine);
    QString ClassName() const override { return QStringLiteral("EAssertionFailed"); }
};

// A failure reported by the database driver, with the driver's own text.
class EDatabaseError : public Exception {
  public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EDatabaseError"); }
};

// Assertions stay active in every build: they guard against misuse, not against
// performance problems.
#define QOR_ASSERT(condition, text)                                           \
    do {                                                                      \
        if (!(condition)) throw EAssertionFailed((text), __FILE__, __LINE__); \
    } while (false)

// A value outside the range its type allows (a word index, a quotient that must fit 32
// bits).
class ERangeError : public Exception {
  public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("ERangeError"); }
};

// A text that does not convert to the number asked for.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EConvertError"); }
};

// A file that could not be opened or read.
class EInOutError : public Exception {
  public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EInOutError"); }
};

// The text of any exception: the message of this program's own, else what() read in the
// local code page.
QString ErrorMessageOf(const std::exception& aError);
