// Substance libraries for the binding's refusals and for watching what the program asks.
// Built as it stands, the library lacks one of the 27 functions (GetMetabolitesList). Built
// with VOXA_BAD_BUFFERS it has all of them, but its GUID list never fits the buffer, its
// checksum asks for a smaller buffer than it was given, its substance information asks for
// the same buffer again, and the two incomplete-attribute
// names ask for the largest buffer the program grants and for one character more. Built
// with VOXA_RECORDING it has all of them and appends every text given to SetModelVersions
// and SetCompartments, one line each, to the file named by VOXA_CALL_LOG; it refuses the
// model versions that hold the text of VOXA_REFUSED_VERSION. Every other function does
// nothing.

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT bool Create(const char*) {
    return true;
}
EXPORT void Destroy() {}
EXPORT void OpenUI(const char*, bool) {}
#ifdef VOXA_RECORDING
#include <cstdio>
#include <cstdlib>
#include <cstring>
static void Record(const char* aWhat, const char* aText) {
    const char* path = std::getenv("VOXA_CALL_LOG");
    if (!path) return;
    if (FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, "%s %s\n", aWhat, aText);
        std::fclose(log);
    }
}
EXPORT bool SetModelVersions(const char* aText) {
    Record("SetModelVersions", aText);
    const char* refused = std::getenv("VOXA_REFUSED_VERSION");
    return !(refused && *refused && std::strstr(aText, refused));
}
EXPORT bool SetCompartments(const char* aText) {
    Record("SetCompartments", aText);
    return true;
}
#else
EXPORT bool SetModelVersions(const char*) {
    return true;
}
EXPORT bool SetCompartments(const char*) {
    return true;
}
#endif
EXPORT bool GetSubstancesGUIDList(char*, int* aSize) {
#ifdef VOXA_BAD_BUFFERS
    *aSize += 10;
    return false;
#else
    (void)aSize;
    return true;
#endif
}
EXPORT bool GetSubstanceInfoListByGUID(const char*, bool, char*, int*) {
#ifdef VOXA_BAD_BUFFERS
    return false;  // "does not fit", asking for the size it was given
#else
    return true;
#endif
}
EXPORT bool GetSubstanceCodeByGUID(const char*, char*, int*) {
    return true;
}
EXPORT bool GetGUIDBySubstanceCode(const char*, char*, int*) {
    return true;
}
EXPORT bool EnsureUniqueSubstCode(const char*, char*, int*) {
    return true;
}
EXPORT bool GetSubstanceChecksumByGUID(const char*, char*, int* aSize) {
#ifdef VOXA_BAD_BUFFERS
    *aSize = 5;
    return false;
#else
    (void)aSize;
    return true;
#endif
}
#if defined(VOXA_BAD_BUFFERS) || defined(VOXA_RECORDING)
EXPORT bool GetMetabolitesList(const char*, int, char*, int*) {
    return true;
}
#endif
EXPORT bool GetMetabolitesGUIDList(const char*, int, char*, int*) {
    return true;
}
EXPORT bool GetMetaboliteInfoListByGUID(const char*, const char*, int, bool, char*, int*) {
    return true;
}
EXPORT bool Version(char*, int*) {
    return true;
}
EXPORT bool GetLastError(char*, int*) {
    return true;
}
#ifdef VOXA_BAD_BUFFERS
// The largest result the program takes (64 MiB), and one character more.
constexpr int cLargest = 64 * 1024 * 1024;
EXPORT bool IncompleteAttributeName(char* aBuffer, int* aSize) {
    if (*aSize < cLargest) {
        *aSize = cLargest;
        return false;
    }
    aBuffer[0] = 'B';
    aBuffer[1] = 'i';
    aBuffer[2] = 'g';
    return true;
}
EXPORT bool IncompleteMetabsAttributeName(char*, int* aSize) {
    *aSize = cLargest + 1;
    return false;
}
#else
EXPORT bool IncompleteAttributeName(char*, int*) {
    return true;
}
EXPORT bool IncompleteMetabsAttributeName(char*, int*) {
    return true;
}
#endif
EXPORT bool ChecksumName(char*, int*) {
    return true;
}
EXPORT double VanTHoffTempConversion(double aValue, double, double, double) {
    return aValue;
}
EXPORT bool ShowSubstanceErrorMessages(const char*) {
    return false;
}
EXPORT int ImportSubstances(const char*, const char*, const char*, const char*, bool, bool) {
    return 0;
}
EXPORT int ImportMetabolites(const char*, const char*, const char*, const char*, bool) {
    return 0;
}
EXPORT bool BooleanToStr(bool, char*, int*) {
    return true;
}
EXPORT bool StrToBoolean(const char*) {
    return false;
}
EXPORT bool BoolTrue(char*, int*) {
    return true;
}
EXPORT bool BoolFalse(char*, int*) {
    return true;
}
