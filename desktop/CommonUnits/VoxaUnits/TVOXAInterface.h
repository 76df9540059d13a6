#pragma once
// The binding of the outside substance library: finds the library file through the
// registry values, loads it, fetches its 27 functions by name and wraps each call. Every
// wrapper passes texts as zero-terminated copies, fetches text results with the buffer
// convention (one retry with the size the library asks for), and tests for an error the
// library reports after every call (EVOXAException).
//
// A singleton: CreateSingleton(".") at program start, GetSingleton, DestroySingleton.

#include <QString>
#include <functional>
#include <memory>

#include "QORException.h"
#include "TVOXAList.h"
#include "VOXAFunctions.h"

class QLibrary;

// An error the substance library reported.
class EVOXAException : public Exception {
  public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EVOXAException"); }
};

inline constexpr const char* cGetProcAddresErrorFormat =
    "%1.%2 : Failure locating the addres of procedure / function %3";
inline constexpr const char* cDLLPathError = "%1.%2 : Error locating the VOXA dll path";
// Loading the file failed (no function can be bound then).
inline constexpr const char* cDLLLoadError = "%1.%2 : Error loading the VOXA dll %3 (%4)";
inline constexpr const char* cVOXASingletonAlreadyExists =
    "%1.%2 : Error, object already created, use %1.GetSingleton.";
inline constexpr const char* cVOXASingletonNotCreatedErrorMsg =
    "%1.%2 : Error, object not created, use %1.CreateSingleton.";
inline constexpr const char* cVOXASingletonCreateErrorMsg =
    "%1.%2 : Error, do not use %1.Create, use %1.CreateSingleton.";
inline constexpr const char* cVOXASingletonDestroyErrorMsg =
    "%1.%2 : Error, do not use %1.Destroy, this would destroy the singleton object, use "
    "%1.DestroySingleton !";

// Preset sizes of the result buffers.
namespace cAllocSize {
inline constexpr int GetSubstancesGUIDList = 3901;
inline constexpr int GetSubstanceInfoListByGUID = 1501;
inline constexpr int GetSubstanceChecksumByGUID = 100;
inline constexpr int GetMetabolitesGUIDList = 3901;
inline constexpr int GetMetaboliteInfoListByGUID = 1501;
inline constexpr int Version = 100;
inline constexpr int GetLastError = 100;
inline constexpr int IncompleteAttributeName = 100;
inline constexpr int IncompleteMetabsAttributeName = 100;
inline constexpr int BoolTrue = 10;
}  // namespace cAllocSize

// The file-open dialog that asks the user for the library file: answers the chosen file's
// full path, empty when cancelled. aFilter is the dialog's file filter.
using TVOXAFileChooser = std::function<QString(const QString& aFilter)>;

class TVOXAInterface {
  public:
    static void CreateSingleton(const QString& aDecimalSeparator);
    static TVOXAInterface* GetSingleton();
    static void DestroySingleton();
    static QString ClassName() { return QStringLiteral("TVOXAInterface"); }

    // The library file's path from the registry values, asking the user when they name
    // no existing file (the answer is kept per user). Needs the TVOXARegistry singleton.
    static QString GetDLLPath();
    // The library's version text; needs no interface singleton.
    static QString Version();
    // The file-open dialog used by GetDLLPath (the program installs the platform's; none
    // answers "cancelled").
    static void SetFileChooser(TVOXAFileChooser aChooser);

    // The library's substance database is open.
    bool VOXADBConnected() const { return FVOXADBConnected; }

    // Raises EVOXAException "EVOXAException: <text>" when the library reports an error.
    void TestForException();

    void OpenUI(const QString& aSubstanceGUID, bool aCloseConfirmation);
    bool SetModelVersions(const QString& aModelVersions);
    bool SetCompartments(const QString& aCompartments);
    // The GUIDs of all substances, each with its information list attached when
    // aWithObjects. The list is emptied first (attached lists freed).
    void GetSubstancesGUIDList(bool aWithObjects, bool aOnlyRequiredAttribs,
                               TVOXAList& aSubstancesGUIDList);
    // The substance's information list; empty when the substance does not exist.
    void GetSubstanceInfoListByGUID(const QString& aSubstanceGUID, bool aOnlyRequiredAttribs,
                                    TVOXAList& aSubstanceInfoList);
    // A fingerprint of the substance's data; empty when it no longer exists.
    QString GetSubstanceChecksumByGUID(const QString& aSubstanceGUID);
    // The GUIDs of the metabolites the substance forms in the compartment, each with its
    // information list (in that relation) attached when aWithObjects.
    void GetMetaboliteGUIDList(const QString& aSubstanceGUID, int aCompartmentID, bool aWithObjects,
                               bool aOnlyRequiredAttribs, TVOXAList& aMetabolitesInfoList);
    void GetMetaboliteInfoListByGUID(const QString& aParentGUID, const QString& aMetaboliteGUID,
                                     int aCompartmentID, bool aOnlyRequiredAttribs,
                                     TVOXAList& aSubstanceInfoList);
    QString IncompleteAttributeName();
    QString IncompleteMetabsAttributeName();
    bool ShowSubstanceErrorMessages(const QString& aSubstanceGUID);
    int ImportSubstances(const QString& aFilePath, const QString& aFieldSep,
                         const QString& aDecimalSep, const QString& aTextQualifier, bool aLock,
                         bool aEnsure);
    int ImportMetabolites(const QString& aFilePath, const QString& aFieldSep,
                          const QString& aDecimalSep, const QString& aTextQualifier, bool aLock);
    // The library's text for true.
    QString BooleanTrue();

    // A direct construction is refused (use CreateSingleton); so is a direct release
    // (Free) outside DestroySingleton.
    explicit TVOXAInterface(const QString& aDecimalSeparator);
    void Free();
    TVOXAInterface(const TVOXAInterface&) = delete;
    TVOXAInterface& operator=(const TVOXAInterface&) = delete;

  private:
    ~TVOXAInterface();
    void Bind(const QString& aPath);
    void Release();
    void CheckCreated(const char* aMethod) const;
    void CheckGUID(const QString& aGUID, const char* aMethod, const char* aWhat) const;
    void CheckImportFile(const QString& aFilePath, const char* aMethod) const;
    void FillGUIDList(const QString& aText, bool aWithObjects, TVOXAList& aList,
                      const std::function<void(const QString&, TVOXAList&)>& aInfo);

    std::unique_ptr<QLibrary> FDLLHandle;
    bool FVOXADBConnected = false;

    TVOXACreate FVOXACreate = nullptr;
    TVOXADestroy FVOXADestroy = nullptr;
    TVOXAOpenUI FVOXAOpenUI = nullptr;
    TVOXASetModelVersions FVOXASetModelVersions = nullptr;
    TVOXASetCompartments FVOXASetCompartments = nullptr;
    TVOXAGetSubstancesGUIDList FVOXAGetSubstancesGUIDList = nullptr;
    TVOXAGetSubstanceInfoListByGUID FVOXAGetSubstanceInfoListByGUID = nullptr;
    TVOXAGetSubstanceCodeByGUID FVOXAGetSubstanceCodeByGUID = nullptr;
    TVOXAGetGUIDBySubstanceCode FVOXAGetGUIDBySubstanceCode = nullptr;
    TVOXAEnsureUniqueSubstCode FVOXAEnsureUniqueSubstCode = nullptr;
    TVOXAGetSubstanceChecksumByGUID FVOXAGetSubstanceChecksumByGUID = nullptr;
    TVOXAGetMetabolitesGUIDList FVOXAGetMetabolitesGUIDList = nullptr;
    TVOXAGetMetaboliteInfoListByGUID FVOXAGetMetaboliteInfoListByGUID = nullptr;
    TVOXAGetMetabolitesList FVOXAGetMetabolitesList = nullptr;
    TVOXAVersion FVOXAVersion = nullptr;
    TVOXAGetLastError FVOXAGetLastError = nullptr;
    TVOXAIncompleteAttributeName FVOXAIncompleteAttributeName = nullptr;
    TVOXAIncompleteMetabsAttributeName FVOXAIncompleteMetabsAttributeName = nullptr;
    TVOXAChecksumName FVOXAChecksumName = nullptr;
    TVOXAVanTHoffTempConversion FVOXAVanTHoffTempConversion = nullptr;
    TVOXAShowSubstanceErrorMessages FVOXAShowSubstanceErrorMessages = nullptr;
    TVOXAImportSubstances FVOXAImportSubstances = nullptr;
    TVOXAImportMetabolites FVOXAImportMetabolites = nullptr;
    TVOXABooleanToStr FVOXABooleanToStr = nullptr;
    TVOXAStrToBoolean FVOXAStrToBoolean = nullptr;
    TVOXABoolTrue FVOXABooleanTrue = nullptr;
    TVOXABoolFalse FVOXABooleanFalse = nullptr;
};
