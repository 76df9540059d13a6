#pragma once
// The substance library's 27 functions as the program calls them: plain C functions.
// Texts are zero-terminated UTF-8. A text result comes back in a buffer the caller owns:
// aBuffer holds aSize bytes; the function answers true when its text (with its closing
// zero) fitted, else false with aSize set to the size needed and the buffer untouched.
// Booleans are one-byte C++ bools, integers 32-bit ints, numbers doubles.

extern "C" {
using TVOXACreate = bool (*)(const char* aDecimalSeparator);
using TVOXADestroy = void (*)();
using TVOXAOpenUI = void (*)(const char* aSubstanceGUID, bool aCloseConfirmation);
using TVOXASetModelVersions = bool (*)(const char* aModelVersions);
using TVOXASetCompartments = bool (*)(const char* aCompartments);
using TVOXAGetSubstancesGUIDList = bool (*)(char* aBuffer, int* aSize);
using TVOXAGetSubstanceInfoListByGUID = bool (*)(const char* aSubstanceGUID,
                                                 bool aOnlyRequiredAttribs, char* aBuffer,
                                                 int* aSize);
using TVOXAGetSubstanceCodeByGUID = bool (*)(const char* aSubstanceGUID, char* aBuffer, int* aSize);
using TVOXAGetGUIDBySubstanceCode = bool (*)(const char* aSubstanceCode, char* aBuffer, int* aSize);
using TVOXAEnsureUniqueSubstCode = bool (*)(const char* aSubstanceCode, char* aBuffer, int* aSize);
using TVOXAGetSubstanceChecksumByGUID = bool (*)(const char* aSubstanceGUID, char* aBuffer,
                                                 int* aSize);
using TVOXAGetMetabolitesGUIDList = bool (*)(const char* aParentGUID, int aCompartmentID,
                                             char* aBuffer, int* aSize);
using TVOXAGetMetaboliteInfoListByGUID = bool (*)(const char* aParentGUID,
                                                  const char* aMetaboliteGUID, int aCompartmentID,
                                                  bool aOnlyRequiredAttribs, char* aBuffer,
                                                  int* aSize);
using TVOXAGetMetabolitesList = bool (*)(const char* aParentGUID, int aCompartmentID, char* aBuffer,
                                         int* aSize);
using TVOXAVersion = bool (*)(char* aBuffer, int* aSize);
using TVOXAGetLastError = bool (*)(char* aBuffer, int* aSize);
using TVOXAIncompleteAttributeName = bool (*)(char* aBuffer, int* aSize);
using TVOXAIncompleteMetabsAttributeName = bool (*)(char* aBuffer, int* aSize);
using TVOXAChecksumName = bool (*)(char* aBuffer, int* aSize);
using TVOXAVanTHoffTempConversion = double (*)(double aValue, double aTemperatureFrom,
                                               double aTemperatureTo, double aMolarEnthalpy);
using TVOXAShowSubstanceErrorMessages = bool (*)(const char* aSubstanceGUID);
using TVOXAImportSubstances = int (*)(const char* aFilePath, const char* aFieldSep,
                                      const char* aDecimalSep, const char* aTextQualifier,
                                      bool aLock, bool aEnsure);
using TVOXAImportMetabolites = int (*)(const char* aFilePath, const char* aFieldSep,
                                       const char* aDecimalSep, const char* aTextQualifier,
                                       bool aLock);
using TVOXABooleanToStr = bool (*)(bool aValue, char* aBuffer, int* aSize);
using TVOXAStrToBoolean = bool (*)(const char* aText);
using TVOXABoolTrue = bool (*)(char* aBuffer, int* aSize);
using TVOXABoolFalse = bool (*)(char* aBuffer, int* aSize);
}
