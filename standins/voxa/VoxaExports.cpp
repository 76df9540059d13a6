// The 27 functions the program binds by name. Each one catches every failure and keeps
// its text for GetLastError; nothing is thrown across the library's border.

#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstring>
#include <memory>
#include <type_traits>

#include "VOXAFunctions.h"
#include "VoxaEditor.h"
#include "VoxaLibrary.h"

// extern "C" keeps the names unmangled, so they can be looked up as plain text; it also rules out
// overloads among these functions.
#define VOXA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The one open library, shared by the exported functions: empty until Create succeeds and again
// after Destroy.
std::unique_ptr<voxa::Library>& Instance() {
    static std::unique_ptr<voxa::Library> library;
    return library;
}

// Holds the newest failure text until GetLastError hands it over. A later successful call does not
// clear it, so a text found here may belong to an earlier call.
QString& LastError() {
    static QString text;
    return text;
}

// The substance database file: in the user's data folder, so an installation folder that
// cannot be written still works.
QString DatabasePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Modelvale/VOXA/voxa_substances.sqlite");
}

// Turns a call made before Create or after Destroy into an ordinary error instead of a null
// dereference. It throws, so call it only inside a Guarded action.
voxa::Library& Open() {
    if (!Instance()) throw voxa::Error(QStringLiteral("The substance database is not open"));
    return *Instance();
}

// Runs the action; on an exception it stores the text in LastError and returns aFailure, by
// default the empty value of the action's own result type: false, 0 or an empty QString. The
// action must return a value, because aFailure cannot be of type void.
template <class TAction, class TResult = std::invoke_result_t<TAction>>
TResult Guarded(TAction aAction, TResult aFailure = TResult{}) {
    try {
        return aAction();
    } catch (const std::exception& e) {
        LastError() = QString::fromUtf8(e.what());
    } catch (...) {
        LastError() = QStringLiteral("Unknown failure in the substance library");
    }
    return aFailure;
}

// The buffer convention: true when aText with its closing zero fits aSize bytes, else
// false with aSize set to the size needed.
bool Answer(const QString& aText, char* aBuffer, int* aSize) {
    // The size is counted in UTF-8 bytes, not characters. "True" needs 4 + 1 = 5 bytes: with
    // *aSize at 4 the answer is false and *aSize becomes 5.
    const QByteArray text = aText.toUtf8();
    const int needed = static_cast<int>(text.size()) + 1;
    if (!aSize) return false;
    // Passing a null buffer is the way to ask for the size first.
    if (!aBuffer || *aSize < needed) {
        *aSize = needed;
        return false;
    }
    // The data of a QByteArray is followed by a zero, so copying size + 1 bytes brings the
    // terminator along.
    std::memcpy(aBuffer, text.constData(), static_cast<size_t>(needed));
    return true;
}

// A text answered through the buffer; a failure answers the empty text.
template <class TText>
bool AnswerGuarded(TText aText, char* aBuffer, int* aSize) {
    // After a failure the empty text is still answered, so the result is true if the buffer holds
    // one byte; GetLastError tells a failure from a genuinely empty answer. A caller that asks for
    // the size and then for the text runs the action twice.
    QString text = Guarded([&] { return aText(); });
    return Answer(text, aBuffer, aSize);
}

// A null pointer becomes a null QString, which isEmpty() reports as empty, so the callers need no
// null check of their own.
QString Text(const char* aText) {
    return aText ? QString::fromUtf8(aText) : QString();
}

}  // namespace

VOXA_EXPORT bool Create(const char* aDecimalSeparator) {
    return Guarded([&] {
        // The new Library is built completely before the assignment drops the old one: if its
        // constructor throws, the earlier library stays open and Create answers false. On success
        // the session starts again with default models and compartments.
        Instance() = std::make_unique<voxa::Library>(DatabasePath(), Text(aDecimalSeparator));
        return true;
    });
}

VOXA_EXPORT void Destroy() {
    Instance().reset();
}

VOXA_EXPORT void OpenUI(const char* aSubstanceGUID, bool aCloseConfirmation) {
    Guarded([&] {
        voxa::Library& library = Open();
        // Qt ends the process when a widget is created without a QApplication, and Guarded could
        // not catch that, so it is made an error first. The cast gives null both for no
        // application and for a plain QCoreApplication.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw voxa::Error(QStringLiteral("The substance editor needs a window application"));
        // The editor is handed the shared Library and exec() blocks until it closes, so Create and
        // Destroy must not run meanwhile.
        voxa::Editor editor(library, Text(aSubstanceGUID), aCloseConfirmation);
        editor.exec();
        // Only gives Guarded a result type; OpenUI reports a failure through GetLastError alone.
        return true;
    });
}

VOXA_EXPORT bool SetModelVersions(const char* aModelVersions) {
    // An unknown model gives false without an error text, a closed database gives false with one.
    return Guarded([&] { return Open().SetModelVersions(Text(aModelVersions)); });
}

VOXA_EXPORT bool SetCompartments(const char* aCompartments) {
    return Guarded([&] { return Open().SetCompartments(Text(aCompartments)); });
}

VOXA_EXPORT bool GetSubstancesGUIDList(char* aBuffer, int* aSize) {
    return AnswerGuarded([&] { return Open().SubstancesGUIDList(); }, aBuffer, aSize);
}

VOXA_EXPORT bool GetSubstanceInfoListByGUID(const char* aSubstanceGUID, bool aOnlyRequiredAttribs,
                                            char* aBuffer, int* aSize) {
    return AnswerGuarded(
        [&] { return Open().SubstanceInfoList(Text(aSubstanceGUID), aOnlyRequiredAttribs); },
        aBuffer, aSize);
}

VOXA_EXPORT bool GetSubstanceCodeByGUID(const char* aSubstanceGUID, char* aBuffer, int* aSize) {
    return AnswerGuarded([&] { return Open().Data().Code(Text(aSubstanceGUID)); }, aBuffer, aSize);
}

VOXA_EXPORT bool GetGUIDBySubstanceCode(const char* aSubstanceCode, char* aBuffer, int* aSize) {
    return AnswerGuarded([&] { return Open().Data().GUIDOfCode(Text(aSubstanceCode)); }, aBuffer,
                         aSize);
}

VOXA_EXPORT bool EnsureUniqueSubstCode(const char* aSubstanceCode, char* aBuffer, int* aSize) {
    return AnswerGuarded([&] { return Open().Data().UniqueCode(Text(aSubstanceCode)); }, aBuffer,
                         aSize);
}

VOXA_EXPORT bool GetSubstanceChecksumByGUID(const char* aSubstanceGUID, char* aBuffer, int* aSize) {
    return AnswerGuarded([&] { return Open().Checksum(Text(aSubstanceGUID)); }, aBuffer, aSize);
}

VOXA_EXPORT bool GetMetabolitesGUIDList(const char* aParentGUID, int aCompartmentID, char* aBuffer,
                                        int* aSize) {
    return AnswerGuarded(
        [&] { return Open().MetabolitesGUIDList(Text(aParentGUID), aCompartmentID); }, aBuffer,
        aSize);
}

VOXA_EXPORT bool GetMetaboliteInfoListByGUID(const char* aParentGUID, const char* aMetaboliteGUID,
                                             int aCompartmentID, bool aOnlyRequiredAttribs,
                                             char* aBuffer, int* aSize) {
    return AnswerGuarded(
        [&] {
            return Open().MetaboliteInfoList(Text(aParentGUID), Text(aMetaboliteGUID),
                                             aCompartmentID, aOnlyRequiredAttribs);
        },
        aBuffer, aSize);
}

VOXA_EXPORT bool GetMetabolitesList(const char* aParentGUID, int aCompartmentID, char* aBuffer,
                                    int* aSize) {
    return AnswerGuarded(
        [&] { return Open().MetabolitesCodeList(Text(aParentGUID), aCompartmentID); }, aBuffer,
        aSize);
}

VOXA_EXPORT bool Version(char* aBuffer, int* aSize) {
    // A constant text needs neither an open library nor Guarded, so this works before Create.
    return Answer(voxa::cVersion, aBuffer, aSize);
}

// Answers the last error once: a second call answers the empty text.
VOXA_EXPORT bool GetLastError(char* aBuffer, int* aSize) {
    // The text is cleared only after a successful copy, so asking for the size, or bringing too
    // small a buffer, keeps it for the next call.
    if (!Answer(LastError(), aBuffer, aSize)) return false;
    LastError().clear();
    return true;
}

VOXA_EXPORT bool IncompleteAttributeName(char* aBuffer, int* aSize) {
    return Answer(voxa::cIncompleteName, aBuffer, aSize);
}

VOXA_EXPORT bool IncompleteMetabsAttributeName(char* aBuffer, int* aSize) {
    return Answer(voxa::cIncompleteMetabsName, aBuffer, aSize);
}

VOXA_EXPORT bool ChecksumName(char* aBuffer, int* aSize) {
    return Answer(voxa::cChecksumName, aBuffer, aSize);
}

VOXA_EXPORT double VanTHoffTempConversion(double aValue, double aTemperatureFrom,
                                          double aTemperatureTo, double aMolarEnthalpy) {
    return voxa::VanTHoff(aValue, aTemperatureFrom, aTemperatureTo, aMolarEnthalpy);
}

// Shows what the substance (and its metabolites) lacks for the models of the session;
// true when something is missing.
VOXA_EXPORT bool ShowSubstanceErrorMessages(const char* aSubstanceGUID) {
    return Guarded([&] {
        const QStringList lines = Open().ErrorLines(Text(aSubstanceGUID));
        // A failure inside Guarded also answers false, so false alone does not prove that the
        // substance is complete.
        if (lines.isEmpty()) return false;
        // Without a window application the box is skipped, but the result still tells that
        // something is missing.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QMessageBox::warning(nullptr, QStringLiteral("Substance errors"),
                                 lines.join(QLatin1Char('\n')));
        }
        return true;
    });
}

VOXA_EXPORT int ImportSubstances(const char* aFilePath, const char* aFieldSep,
                                 const char* aDecimalSep, const char* aTextQualifier, bool aLock,
                                 bool aEnsure) {
    // A failure answers 0, the same as a file that brought in nothing; the error text tells them
    // apart.
    return Guarded([&] {
        return Open().ImportSubstances(Text(aFilePath), Text(aFieldSep), Text(aDecimalSep),
                                       Text(aTextQualifier), aLock, aEnsure);
    });
}

VOXA_EXPORT int ImportMetabolites(const char* aFilePath, const char* aFieldSep,
                                  const char* aDecimalSep, const char* aTextQualifier, bool aLock) {
    return Guarded([&] {
        return Open().ImportMetabolites(Text(aFilePath), Text(aFieldSep), Text(aDecimalSep),
                                        Text(aTextQualifier), aLock);
    });
}

VOXA_EXPORT bool BooleanToStr(bool aValue, char* aBuffer, int* aSize) {
    return Answer(aValue ? voxa::cBoolTrue : voxa::cBoolFalse, aBuffer, aSize);
}

VOXA_EXPORT bool StrToBoolean(const char* aText) {
    // Case and surrounding blanks are ignored: " true " gives true, while "1", "yes" and a null
    // pointer give false.
    return Text(aText).trimmed().compare(voxa::cBoolTrue, Qt::CaseInsensitive) == 0;
}

VOXA_EXPORT bool BoolTrue(char* aBuffer, int* aSize) {
    return Answer(voxa::cBoolTrue, aBuffer, aSize);
}

VOXA_EXPORT bool BoolFalse(char* aBuffer, int* aSize) {
    return Answer(voxa::cBoolFalse, aBuffer, aSize);
}

// The program's calling convention, checked when the library is built.
static_assert(std::is_same_v<decltype(&Create), TVOXACreate>);
// Binding by name checks no types, so a changed parameter or return type would show only when a
// call went wrong. Each assertion compares a function's pointer type with its TVOXA type and stops
// the build on a difference; change both together.
static_assert(std::is_same_v<decltype(&Destroy), TVOXADestroy>);
static_assert(std::is_same_v<decltype(&OpenUI), TVOXAOpenUI>);
static_assert(std::is_same_v<decltype(&SetModelVersions), TVOXASetModelVersions>);
static_assert(std::is_same_v<decltype(&SetCompartments), TVOXASetCompartments>);
static_assert(std::is_same_v<decltype(&GetSubstancesGUIDList), TVOXAGetSubstancesGUIDList>);
static_assert(
    std::is_same_v<decltype(&GetSubstanceInfoListByGUID), TVOXAGetSubstanceInfoListByGUID>);
static_assert(std::is_same_v<decltype(&GetSubstanceCodeByGUID), TVOXAGetSubstanceCodeByGUID>);
static_assert(std::is_same_v<decltype(&GetGUIDBySubstanceCode), TVOXAGetGUIDBySubstanceCode>);
static_assert(std::is_same_v<decltype(&EnsureUniqueSubstCode), TVOXAEnsureUniqueSubstCode>);
static_assert(
    std::is_same_v<decltype(&GetSubstanceChecksumByGUID), TVOXAGetSubstanceChecksumByGUID>);
static_assert(std::is_same_v<decltype(&GetMetabolitesGUIDList), TVOXAGetMetabolitesGUIDList>);
static_assert(
    std::is_same_v<decltype(&GetMetaboliteInfoListByGUID), TVOXAGetMetaboliteInfoListByGUID>);
static_assert(std::is_same_v<decltype(&GetMetabolitesList), TVOXAGetMetabolitesList>);
static_assert(std::is_same_v<decltype(&Version), TVOXAVersion>);
static_assert(std::is_same_v<decltype(&GetLastError), TVOXAGetLastError>);
static_assert(std::is_same_v<decltype(&IncompleteAttributeName), TVOXAIncompleteAttributeName>);
static_assert(
    std::is_same_v<decltype(&IncompleteMetabsAttributeName), TVOXAIncompleteMetabsAttributeName>);
static_assert(std::is_same_v<decltype(&ChecksumName), TVOXAChecksumName>);
static_assert(std::is_same_v<decltype(&VanTHoffTempConversion), TVOXAVanTHoffTempConversion>);
static_assert(
    std::is_same_v<decltype(&ShowSubstanceErrorMessages), TVOXAShowSubstanceErrorMessages>);
static_assert(std::is_same_v<decltype(&ImportSubstances), TVOXAImportSubstances>);
static_assert(std::is_same_v<decltype(&ImportMetabolites), TVOXAImportMetabolites>);
static_assert(std::is_same_v<decltype(&BooleanToStr), TVOXABooleanToStr>);
static_assert(std::is_same_v<decltype(&StrToBoolean), TVOXAStrToBoolean>);
static_assert(std::is_same_v<decltype(&BoolTrue), TVOXABoolTrue>);
static_assert(std::is_same_v<decltype(&BoolFalse), TVOXABoolFalse>);
