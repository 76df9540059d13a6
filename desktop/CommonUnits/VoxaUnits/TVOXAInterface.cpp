/*
 * Binds an outside library at run time and turns its C-style calls into methods that take and
 * return Qt strings, numbers and lists. CreateSingleton constructs the one object, which finds the
 * file with GetDLLPath, fetches the functions in Bind and then runs the library's Create. The
 * wrappers check that the object exists, pass UTF-8 copies and let TestForException turn a
 * reported error into an exception before a result is returned. Text results come through
 * CallForText, and GUID lists are then built by FillGUIDList. The object pointer and permission
 * flags live in one shared State(), and DestroySingleton ends the library before unloading it.
 */
#include "TVOXAInterface.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <type_traits>
#include <vector>

#include "CommonVOXAConstants.h"
#include "QORDialogs.h"
#include "TVOXARegistry.h"

namespace {

// The two permission flags are down except while CreateSingleton or DestroySingleton runs, which
// lets the public constructor and Free refuse direct use.
struct TVOXAState {
    TVOXAInterface* FSingleton = nullptr;
    bool FAllowCreate = false;
    bool FAllowDestroy = false;
    bool FReleaseRegistered = false;
};

TVOXAState& State() {
    static TVOXAState state;
    return state;
}

// Holds an empty function until SetFileChooser installs one, so callers have to test it before
// calling it.
TVOXAFileChooser& FileChooser() {
    static TVOXAFileChooser chooser;
    return chooser;
}

// The file dialog's filters: the library's kind on this platform, a library built for
// Windows, and every file.
const QString cDLLFilter =
    QStringLiteral("Library files (*.so);;DLL files (*.dll *.DLL);;All files (*)");

// The largest result the program accepts from the library: a size beyond it is a fault
// of the library, not a text to allocate for.
constexpr int cMaxResultSize = 64 * 1024 * 1024;

// Fills %1 and %2 in one pass and leaves %3 and %4 for a later arg call. With "Create", the load
// error becomes "TVOXAInterface.Create : Error loading the VOXA dll %3 (%4)", and the caller then
// adds the path and the reason.
QString Message(const char* aFormat, const char* aMethod) {
    return QString::fromLatin1(aFormat).arg(TVOXAInterface::ClassName(), QLatin1String(aMethod));
}

// Calls a function of the buffer convention: with the preset size first, then once more
// with the size the library asked for. aAfterCall runs after each call (the error test).
template <class TCall>
QString CallForText(int aPresetSize, TCall aCall, const std::function<void()>& aAfterCall) {
    // The size is passed by pointer and serves both ways: it tells the library how much room there
    // is and brings back how much it wants. With a preset of 100 and a text that needs 250, the
    // first call answers false and sets 250, and the second call gets a zeroed buffer of 250.
    int size = aPresetSize;
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    bool fitted = aCall(buffer.data(), &size);
    // The error test comes before the size is judged, so an error reported by the library is
    // raised as such and not as a bad buffer size.
    if (aAfterCall) aAfterCall();
    if (!fitted) {
        // A retry makes sense only with more room than before, so for a preset of 3901 a request
        // of 3901 or less is refused, and so is one above 67108864. The check also keeps a
        // negative size from being cast to a huge size_t.
        QOR_ASSERT(size > aPresetSize && size <= cMaxResultSize,
                   QStringLiteral("Substance library asked for a result buffer of %1 characters")
                       .arg(size));
        buffer.assign(static_cast<size_t>(size), '\0');
        // Kept apart because the second call may overwrite size, while the message has to name the
        // size that was really offered.
        const int retrySize = size;
        fitted = aCall(buffer.data(), &size);
        if (aAfterCall) aAfterCall();
        QOR_ASSERT(
            fitted,
            QStringLiteral("Substance library result does not fit %1 characters").arg(retrySize));
    }
    // Reading stops at the first zero byte or at the end of the buffer, so a result that fills the
    // buffer without a terminator is not read past its end. The sizes count UTF-8 bytes, so the
    // QString can be shorter.
    return QString::fromUtf8(buffer.data(), qstrnlen(buffer.data(), buffer.size()));
}

// False for an empty path and for a folder, so callers need no separate test for those.
bool FileExists(const QString& aPath) {
    return QFileInfo(aPath).isFile();
}

// The warning and the file dialog; the answer is a full path or empty.
QString AskUserForDLL() {
    MessageDlg(QStringLiteral("Cannot find the file %1%2, it has possibly been moved to another "
                              "location.")
                       .arg(QLatin1String(cRegVOXADLLName), QLatin1String(cVOXALibrarySuffix)) +
                   QStringLiteral("\r\rPlease use the open dialog to locate this file yourself."),
               mtWarning, mbOK);
    // Without an installed chooser the user still sees the warning, but the answer is empty, the
    // same as after a cancelled dialog.
    const QString chosen = FileChooser() ? FileChooser()(cDLLFilter) : QString();
    // The path is made absolute because it is stored in the registry and has to stay valid
    // whatever the working folder is later.
    return chosen.isEmpty() ? QString() : QFileInfo(chosen).absoluteFilePath();
}

// The library's folder is the working folder only while its Create runs.
class TWorkingFolder {
  public:
    // The old folder is read in the initializer list, before the body changes it. The destructor
    // brings it back on a normal exit and also when an exception leaves the scope.
    explicit TWorkingFolder(const QString& aFolder) : FPrevious(QDir::currentPath()) {
        QDir::setCurrent(aFolder);
    }
    ~TWorkingFolder() { QDir::setCurrent(FPrevious); }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

  private:
    QString FPrevious;
};

}  // namespace

// ---- singleton -------------------------------------------------------------------------

void TVOXAInterface::CreateSingleton(const QString& aDecimalSeparator) {
    TVOXAState& s = State();
    if (s.FSingleton) throw Exception(Message(cVOXASingletonAlreadyExists, "CreateSingleton"));
    // The constructor is public but throws unless this flag is up, so it is raised just around the
    // new expression and lowered on both ways out. After a failure FSingleton is still null and
    // CreateSingleton can be called again.
    s.FAllowCreate = true;
    s.FAllowDestroy = true;
    try {
        s.FSingleton = new TVOXAInterface(aDecimalSeparator);
    } catch (...) {
        s.FAllowCreate = false;
        s.FAllowDestroy = false;
        throw;
    }
    s.FAllowCreate = false;
    s.FAllowDestroy = false;
    // The routine runs when the Qt application object is destroyed. It is registered once even if
    // the singleton is created again later, and does nothing when no singleton is left. Without an
    // application object nothing is registered, and the caller has to call DestroySingleton.
    if (!s.FReleaseRegistered && QCoreApplication::instance()) {
        qAddPostRoutine([] { DestroySingleton(); });
        s.FReleaseRegistered = true;
    }
    // An error of the library's start reaches the caller; the singleton stays.
    s.FSingleton->TestForException();
}

TVOXAInterface* TVOXAInterface::GetSingleton() {
    if (!State().FSingleton)
        throw Exception(Message(cVOXASingletonNotCreatedErrorMsg, "GetSingleton"));
    return State().FSingleton;
}

void TVOXAInterface::DestroySingleton() {
    TVOXAState& s = State();
    if (!s.FSingleton) return;
    TVOXAInterface* instance = s.FSingleton;
    s.FAllowDestroy = true;
    // The pointer is cleared before the delete, so GetSingleton and CheckCreated already refuse
    // while the library is shutting down, and a nested DestroySingleton returns at once.
    s.FSingleton = nullptr;
    delete instance;
    s.FAllowDestroy = false;
}

void TVOXAInterface::Free() {
    // The destructor is private, so outside code can reach a delete only through this method, and
    // the flag turns that away with an exception.
    if (!State().FAllowDestroy) throw Exception(Message(cVOXASingletonDestroyErrorMsg, "Destroy"));
    delete this;
}

void TVOXAInterface::SetFileChooser(TVOXAFileChooser aChooser) {
    // Replaces the earlier chooser; an empty function brings back the "cancelled" answer.
    FileChooser() = std::move(aChooser);
}

// ---- construction and destruction ------------------------------------------------------

TVOXAInterface::TVOXAInterface(const QString& aDecimalSeparator) {
    // Stands before the try block, so a refused direct construction does not run Release and
    // leaves the registry singleton of the live object alone.
    if (!State().FAllowCreate) throw Exception(Message(cVOXASingletonCreateErrorMsg, "Create"));
    FVOXADBConnected = false;
    try {
        // GetDLLPath reads its values through this singleton, so it has to exist first. One that
        // the program created earlier is used as it is.
        if (!TVOXARegistry::Created()) TVOXARegistry::CreateSingleton(QLatin1String(cRegKey));
        const QString path = GetDLLPath();
        if (path.trimmed().isEmpty()) throw Exception(Message(cDLLPathError, "Create"));
        Bind(path);
        const QByteArray separator = aDecimalSeparator.toUtf8();
        // Declared inside the try block, so the old working folder is back before the handler
        // below runs Release.
        TWorkingFolder folder(QFileInfo(path).absolutePath());
        // A false answer is not an error here: the object is still built, and callers learn of it
        // through VOXADBConnected.
        FVOXADBConnected = FVOXACreate(separator.constData());
    } catch (...) {
        // What was bound and loaded so far is ended at once.
        Release();
        throw;
    }
}

TVOXAInterface::~TVOXAInterface() {
    Release();
}

void TVOXAInterface::Release() {
    // The library's Destroy has to run while its code is still loaded, so it comes before unload.
    // Clearing the pointer and the handle makes a second Release skip both steps.
    if (FVOXADestroy) FVOXADestroy();
    FVOXADestroy = nullptr;
    if (FDLLHandle) {
        // Destroying a QLibrary object does not unload the file, so this has to be asked for
        // explicitly.
        FDLLHandle->unload();
        FDLLHandle.reset();
    }
    TVOXARegistry::DestroySingleton();
}

void TVOXAInterface::Bind(const QString& aPath) {
    FDLLHandle = std::make_unique<QLibrary>(aPath);
    if (!FDLLHandle->load()) {
        // The reason is copied before the handle is dropped, since it belongs to the QLibrary
        // object. With the handle empty, the later Release has nothing to unload.
        const QString reason = FDLLHandle->errorString();
        FDLLHandle.reset();
        throw Exception(Message(cDLLLoadError, "Create").arg(aPath, reason));
    }
    // The pointer type comes from the member passed in, so each name is cast to the signature
    // declared for that member. Only the name is looked up: a signature that differs from the
    // library's is not noticed here. The first name not found throws, so a library that lacks one
    // of the functions is refused as a whole.
    auto fetch = [this](auto& aFunction, const char* aName) {
        aFunction = reinterpret_cast<std::remove_reference_t<decltype(aFunction)>>(
            FDLLHandle->resolve(aName));
        if (!aFunction)
            throw Exception(Message(cGetProcAddresErrorFormat, "Create").arg(QLatin1String(aName)));
    };
    fetch(FVOXACreate, cDLLCreate);
    fetch(FVOXADestroy, cDLLDestroy);
    fetch(FVOXAOpenUI, cDLLOpenUI);
    fetch(FVOXASetModelVersions, cDLLSetModelVersions);
    fetch(FVOXASetCompartments, cDLLSetCompartments);
    fetch(FVOXAGetSubstancesGUIDList, cDLLGetSubstancesGUIDList);
    fetch(FVOXAGetSubstanceInfoListByGUID, cDLLGetSubstanceInfoListByGUID);
    fetch(FVOXAGetSubstanceCodeByGUID, cDLLGetSubstanceCodeByGUID);
    fetch(FVOXAGetGUIDBySubstanceCode, cDLLGetGUIDBySubstanceCode);
    fetch(FVOXAEnsureUniqueSubstCode, cDLLEnsureUniqueSubstCode);
    fetch(FVOXAGetSubstanceChecksumByGUID, cDLLGetSubstanceChecksumByGUID);
    fetch(FVOXAGetMetabolitesGUIDList, cDLLGetMetabolitesGUIDList);
    fetch(FVOXAGetMetaboliteInfoListByGUID, cDLLGetMetaboliteInfoListByGUID);
    fetch(FVOXAGetMetabolitesList, cDLLGetMetabolitesList);
    fetch(FVOXAVersion, cDLLVersion);
    fetch(FVOXAGetLastError, cDLLGetLastError);
    fetch(FVOXAIncompleteAttributeName, cDLLIncompleteAttributeName);
    fetch(FVOXAIncompleteMetabsAttributeName, cDLLIncompleteMetabsAttributeName);
    fetch(FVOXAChecksumName, cDLLChecksumName);
    fetch(FVOXAVanTHoffTempConversion, cDLLVanTHoffTempConversion);
    fetch(FVOXAShowSubstanceErrorMessages, cDLLShowSubstanceErrorMessages);
    fetch(FVOXAImportSubstances, cDLLImportSubstances);
    fetch(FVOXAImportMetabolites, cDLLImportMetabolites);
    fetch(FVOXABooleanToStr, cDLLBooleanToStr);
    fetch(FVOXAStrToBoolean, cDLLStrToBoolean);
    fetch(FVOXABooleanTrue, cDLLBoolTrue);
    fetch(FVOXABooleanFalse, cDLLBoolFalse);
}

// ---- locating the library --------------------------------------------------------------

QString TVOXAInterface::GetDLLPath() {
    const TVOXARegistry* registry = TVOXARegistry::GetSingleton();
    const QString name = QLatin1String(cRegVOXADLLName);
    QString result;
    // A new machine-wide installation wins over an older per-user choice.
    if (registry->HKLMVarExists(name, false)) {
        result = registry->HKLMGetStr(name);
        // The user's value is deleted only when the machine-wide file really exists. If that file
        // is missing, the user's value stays and is the one used below.
        if (FileExists(result) && registry->HKCUVarExists(name, false)) registry->HKCUDelVar(name);
    }
    if (registry->HKCUVarExists(name, false)) {
        // Reached when the user's value survived the step above, so it goes before a machine-wide
        // value whose file is missing.
        result = registry->HKCUGetStr(name);
        if (!FileExists(result)) {
            result = AskUserForDLL();
            // A cancelled dialog stores the empty answer too. An empty path never passes
            // FileExists, so the user is asked again next time, and the callers of GetDLLPath turn
            // the empty result into an exception.
            registry->HKCUSetStr(name, result);
        }
    } else if (registry->HKLMVarExists(name, false)) {
        result = registry->HKLMGetStr(name);
        if (!FileExists(result)) {
            result = AskUserForDLL();
            // The answer goes to the user's own value; the machine-wide one is only read in this
            // method.
            registry->HKCUSetStr(name, result);
        }
    } else {
        result = AskUserForDLL();
        registry->HKCUSetStr(name, result);
    }
    return result;
}

QString TVOXAInterface::Version() {
    // A bound library answers itself: loading and unloading the file a second time would end
    // the bound one's code under it.
    if (const TVOXAInterface* bound = State().FSingleton; bound && bound->FVOXAVersion)
        return CallForText(cAllocSize::Version, bound->FVOXAVersion, {});
    // Remembers whether the registry singleton is ours to end. The guard below then removes it on
    // return and on each exception, but leaves one that existed before.
    const bool temporaryRegistry = !TVOXARegistry::Created();
    if (temporaryRegistry) TVOXARegistry::CreateSingleton(QLatin1String(cRegKey));
    struct TRegistryGuard {
        bool FTemporary;
        ~TRegistryGuard() {
            if (FTemporary) TVOXARegistry::DestroySingleton();
        }
    } guard{temporaryRegistry};
    const QString path = GetDLLPath();
    if (path.trimmed().isEmpty()) throw Exception(Message(cDLLPathError, "Version"));
    QLibrary library(path);
    // From here on the library is used without its Create: only the version function is resolved
    // and called, and the file is unloaded again.
    if (!library.load())
        throw Exception(Message(cDLLLoadError, "Version").arg(path, library.errorString()));
    const auto version = reinterpret_cast<TVOXAVersion>(library.resolve(cDLLVersion));
    if (!version) {
        library.unload();
        throw Exception(
            Message(cGetProcAddresErrorFormat, "Version").arg(QLatin1String(cDLLVersion)));
    }
    // The text is copied into a QString before unload, so the result does not depend on the
    // library staying loaded. No error test is passed, because TestForException needs the
    // singleton.
    const QString text = CallForText(cAllocSize::Version, version, {});
    library.unload();
    return text;
}

// ---- wrappers --------------------------------------------------------------------------

void TVOXAInterface::CheckCreated(const char* aMethod) const {
    // Looks at the shared pointer, not at this object, so a wrapper called from the constructor or
    // during destruction is refused as well.
    if (!State().FSingleton) throw Exception(Message(cVOXASingletonNotCreatedErrorMsg, aMethod));
}

void TVOXAInterface::CheckGUID(const QString& aGUID, const char* aMethod, const char* aWhat) const {
    // Only blank text is refused; the form of the GUID is not checked. For a blank parent the
    // message ends in "empty parent guid".
    if (aGUID.trimmed().isEmpty()) {
        throw Exception(QStringLiteral("%1.%2 : Error, empty %3 guid")
                            .arg(ClassName(), QLatin1String(aMethod), QLatin1String(aWhat)));
    }
}

void TVOXAInterface::CheckImportFile(const QString& aFilePath, const char* aMethod) const {
    if (aFilePath.trimmed().isEmpty()) {
        throw Exception(QStringLiteral("%1.%2 : Error, empty filepath")
                            .arg(ClassName(), QLatin1String(aMethod)));
    }
    if (!FileExists(aFilePath)) {
        // The three texts are put in by one arg call, so a path that itself contains "%1" is shown
        // unchanged.
        throw Exception(QStringLiteral("%1.%2 : File \"%3\" does not exist.")
                            .arg(ClassName(), QLatin1String(aMethod), aFilePath));
    }
}

void TVOXAInterface::TestForException() {
    CheckCreated("TestForException");
    // The empty function stands for "no error test": passing TestForException here, as the
    // wrappers do, would make it call itself without end.
    const QString text = CallForText(cAllocSize::GetLastError, FVOXAGetLastError, {});
    // Blank text counts as no error, but a real message is passed on untrimmed.
    if (!text.trimmed().isEmpty()) throw EVOXAException(QStringLiteral("EVOXAException: ") + text);
}

void TVOXAInterface::OpenUI(const QString& aSubstanceGUID, bool aCloseConfirmation) {
    CheckCreated("OpenUI");
    const QByteArray guid = aSubstanceGUID.toUtf8();
    FVOXAOpenUI(guid.constData(), aCloseConfirmation);
    TestForException();
}

bool TVOXAInterface::SetModelVersions(const QString& aModelVersions) {
    CheckCreated("SetModelVersions");
    const QByteArray versions = aModelVersions.toUtf8();
    // The answer is held back until the error test has passed, so a false returned to the caller
    // means the library answered false without reporting an error.
    const bool result = FVOXASetModelVersions(versions.constData());
    TestForException();
    return result;
}

bool TVOXAInterface::SetCompartments(const QString& aCompartments) {
    CheckCreated("SetCompartments");
    const QByteArray compartments = aCompartments.toUtf8();
    const bool result = FVOXASetCompartments(compartments.constData());
    TestForException();
    return result;
}

void TVOXAInterface::FillGUIDList(const QString& aText, bool aWithObjects, TVOXAList& aList,
                                  const std::function<void(const QString&, TVOXAList&)>& aInfo) {
    const QStringList guids = SplitDelimitedText(aText, QLatin1Char(cListDelimiterChar));
    // The list is emptied before the lookups start, and an entry is added only once its
    // information is complete. If the lookup for the second of three GUIDs throws, the list is
    // left with the first one alone.
    aList.Clear();
    for (const QString& guid : guids) {
        if (aWithObjects) {
            auto info = std::make_unique<TVOXAList>();
            // An empty item in the text makes this lookup throw through CheckGUID, whereas without
            // objects it is simply added as an empty entry.
            aInfo(guid, *info);
            aList.Add(guid, std::move(info));
        } else {
            aList.Add(guid);
        }
    }
}

void TVOXAInterface::GetSubstancesGUIDList(bool aWithObjects, bool aOnlyRequiredAttribs,
                                           TVOXAList& aSubstancesGUIDList) {
    CheckCreated("GetSubstancesGUIDList");
    // The whole text is fetched and tested first, so an error in this call leaves the caller's
    // list as it was. With objects, one further lookup follows for each GUID.
    const QString text = CallForText(cAllocSize::GetSubstancesGUIDList, FVOXAGetSubstancesGUIDList,
                                     [this] { TestForException(); });
    FillGUIDList(text, aWithObjects, aSubstancesGUIDList,
                 [&](const QString& aGUID, TVOXAList& aInfo) {
                     GetSubstanceInfoListByGUID(aGUID, aOnlyRequiredAttribs, aInfo);
                 });
}

void TVOXAInterface::GetSubstanceInfoListByGUID(const QString& aSubstanceGUID,
                                                bool aOnlyRequiredAttribs,
                                                TVOXAList& aSubstanceInfoList) {
    CheckCreated("GetSubstanceInfoListByGUID");
    CheckGUID(aSubstanceGUID, "GetSubstanceInfoListByGUID", "substance");
    // A named copy, because CallForText may run the lambda twice and the pointer has to stay valid
    // for both calls.
    const QByteArray guid = aSubstanceGUID.toUtf8();
    const QString text = CallForText(
        cAllocSize::GetSubstanceInfoListByGUID,
        [&](char* aBuffer, int* aSize) {
            return FVOXAGetSubstanceInfoListByGUID(guid.constData(), aOnlyRequiredAttribs, aBuffer,
                                                   aSize);
        },
        [this] { TestForException(); });
    // Replaces the old content, and is reached only after the library call has succeeded.
    aSubstanceInfoList.SetDelimitedText(text);
}

QString TVOXAInterface::GetSubstanceChecksumByGUID(const QString& aSubstanceGUID) {
    CheckCreated("GetSubstanceChecksumByGUID");
    CheckGUID(aSubstanceGUID, "GetSubstanceChecksumByGUID", "substance");
    const QByteArray guid = aSubstanceGUID.toUtf8();
    return CallForText(
        cAllocSize::GetSubstanceChecksumByGUID,
        [&](char* aBuffer, int* aSize) {
            return FVOXAGetSubstanceChecksumByGUID(guid.constData(), aBuffer, aSize);
        },
        [this] { TestForException(); });
}

void TVOXAInterface::GetMetaboliteGUIDList(const QString& aSubstanceGUID, int aCompartmentID,
                                           bool aWithObjects, bool aOnlyRequiredAttribs,
                                           TVOXAList& aMetabolitesInfoList) {
    CheckCreated("GetMetaboliteGUIDList");
    CheckGUID(aSubstanceGUID, "GetMetaboliteGUIDList", "substance");
    const QByteArray guid = aSubstanceGUID.toUtf8();
    const QString text = CallForText(
        cAllocSize::GetMetabolitesGUIDList,
        [&](char* aBuffer, int* aSize) {
            return FVOXAGetMetabolitesGUIDList(guid.constData(), aCompartmentID, aBuffer, aSize);
        },
        [this] { TestForException(); });
    FillGUIDList(text, aWithObjects, aMetabolitesInfoList,
                 [&](const QString& aMetabolite, TVOXAList& aInfo) {
                     // The outer substance is passed as the parent and the listed GUID as the
                     // metabolite, with the same compartment for each entry.
                     GetMetaboliteInfoListByGUID(aSubstanceGUID, aMetabolite, aCompartmentID,
                                                 aOnlyRequiredAttribs, aInfo);
                 });
}

void TVOXAInterface::GetMetaboliteInfoListByGUID(const QString& aParentGUID,
                                                 const QString& aMetaboliteGUID, int aCompartmentID,
                                                 bool aOnlyRequiredAttribs,
                                                 TVOXAList& aSubstanceInfoList) {
    CheckCreated("GetMetaboliteInfoListByGUID");
    // The two GUIDs are checked separately so that the message tells which one was blank.
    CheckGUID(aParentGUID, "GetMetaboliteInfoListByGUID", "parent");
    CheckGUID(aMetaboliteGUID, "GetMetaboliteInfoListByGUID", "metabolite");
    const QByteArray parent = aParentGUID.toUtf8();
    const QByteArray metabolite = aMetaboliteGUID.toUtf8();
    const QString text = CallForText(
        cAllocSize::GetMetaboliteInfoListByGUID,
        [&](char* aBuffer, int* aSize) {
            return FVOXAGetMetaboliteInfoListByGUID(parent.constData(), metabolite.constData(),
                                                    aCompartmentID, aOnlyRequiredAttribs, aBuffer,
                                                    aSize);
        },
        [this] { TestForException(); });
    aSubstanceInfoList.SetDelimitedText(text);
}

QString TVOXAInterface::IncompleteAttributeName() {
    CheckCreated("IncompleteAttributeName");
    // The bound function already takes just a buffer and a size, so it is passed directly without
    // a lambda.
    return CallForText(cAllocSize::IncompleteAttributeName, FVOXAIncompleteAttributeName,
                       [this] { TestForException(); });
}

QString TVOXAInterface::IncompleteMetabsAttributeName() {
    CheckCreated("IncompleteMetabsAttributeName");
    return CallForText(cAllocSize::IncompleteMetabsAttributeName,
                       FVOXAIncompleteMetabsAttributeName, [this] { TestForException(); });
}

bool TVOXAInterface::ShowSubstanceErrorMessages(const QString& aSubstanceGUID) {
    CheckCreated("ShowSubstanceErrorMessages");
    CheckGUID(aSubstanceGUID, "ShowSubstanceErrorMessages", "substance");
    const QByteArray guid = aSubstanceGUID.toUtf8();
    const bool result = FVOXAShowSubstanceErrorMessages(guid.constData());
    TestForException();
    return result;
}

int TVOXAInterface::ImportSubstances(const QString& aFilePath, const QString& aFieldSep,
                                     const QString& aDecimalSep, const QString& aTextQualifier,
                                     bool aLock, bool aEnsure) {
    CheckCreated("ImportSubstances");
    // The file is checked before the library is called, so a blank path, a missing file or a
    // folder gives an exception that names this method.
    CheckImportFile(aFilePath, "ImportSubstances");
    const QByteArray path = aFilePath.toUtf8(), fieldSep = aFieldSep.toUtf8(),
                     decimalSep = aDecimalSep.toUtf8(), qualifier = aTextQualifier.toUtf8();
    const int result =
        FVOXAImportSubstances(path.constData(), fieldSep.constData(), decimalSep.constData(),
                              qualifier.constData(), aLock, aEnsure);
    // The library's number is returned only if no error was reported; otherwise the exception
    // takes its place.
    TestForException();
    return result;
}

int TVOXAInterface::ImportMetabolites(const QString& aFilePath, const QString& aFieldSep,
                                      const QString& aDecimalSep, const QString& aTextQualifier,
                                      bool aLock) {
    CheckCreated("ImportMetabolites");
    CheckImportFile(aFilePath, "ImportMetabolites");
    const QByteArray path = aFilePath.toUtf8(), fieldSep = aFieldSep.toUtf8(),
                     decimalSep = aDecimalSep.toUtf8(), qualifier = aTextQualifier.toUtf8();
    // The converted texts are named locals, so their pointers stay valid for the whole call.
    const int result = FVOXAImportMetabolites(path.constData(), fieldSep.constData(),
                                              decimalSep.constData(), qualifier.constData(), aLock);
    TestForException();
    return result;
}

QString TVOXAInterface::BooleanTrue() {
    CheckCreated("BooleanTrue");
    // The preset is only 10 bytes; a longer text is fetched by the retry in CallForText.
    return CallForText(cAllocSize::BoolTrue, FVOXABooleanTrue, [this] { TestForException(); });
}
