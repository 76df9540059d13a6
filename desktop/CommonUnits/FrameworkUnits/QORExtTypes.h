#pragma once
// Types shared by the whole data-access framework: the enumerations, the markers that
// stand for a missing Integer, Float or date-time value, the date-time day count and
// three small utilities.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

#include "QORException.h"

class TQORDatabase;

enum TQORServerDBTypes : std::uint8_t {
    dtUnknown = 0,
    dtInterBase = 1,
    dtFirebirdEmbedded = 2,
    dtOracle = 3,
    dtOpenODBCMSAccess = 4,
    dtdbxPostgreSQL = 5
};

enum TQORItemStates : std::uint8_t {
    isUnknown = 0,
    isBrowse = 1,
    isEdited = 2,
    isInserted = 3,
    isDeleted = 4
};

enum TQORFieldOrigin : std::uint8_t {
    foPersistent = 0,
    foView = 1,
    foExpression = 2,
    foInternalID = 3,
    foClientCalculated = 4
};

enum TrsStatus : std::uint8_t { rssInActive = 0, rssActiveEmpty = 1, rssActiveNotEmpty = 2 };

// Isolation level handed to TQORDatabase::StartTransaction.
enum TTransIsolationLevel : std::uint8_t {
    xilDirtyRead = 0,
    xilReadCommitted = 1,
    xilRepeatableRead = 2
};

// Enabled actions of a grid binding.
struct TQORActionStatus {
    bool Delete = false;
    bool Insert = false;
    bool Save = false;
    bool Cancel = false;
    bool First = false;
    bool Last = false;
    bool Copy = false;
};

// Schema-version hook called right after a connection opened: true keeps it open.
using _DBUpdater =
    std::function<bool(TQORDatabase* aDB, int aCurrentDBVersion, bool aForceUpdates)>;

// A date-time as a day count: whole days since 30 December 1899, the fraction is the
// time of day.
using TDateTime = double;

// Markers of an absent value. The Double marker is compared by bit pattern, so it
// never matches a computed value by accident.
inline constexpr std::int32_t cDefaultEmptyValueForInteger = INT32_MIN;
extern const double cDefaultEmptyValueForDouble;

bool IsEmptyInteger(std::int32_t aInteger);
bool IsEmptyDouble(double aDouble);
// Empty text for the marker, else the decimal text.
QString QORIntegerToStr(std::int32_t aInteger);
// Empty text for the marker, else the general format with up to 15 significant digits.
QString QORDoubleToStr(double aDouble);

// General number format (15 significant digits, "." as decimal separator): fixed
// notation from 0.00001 up to 15 integer digits, else scientific as in 5E-6.
QString FormatFloatGeneral(double aValue);
// Parses a number written with "." whatever the locale; false when the text is no number.
bool ParseFloatC(const QString& aText, double& aValue);

// Day-count conversions.
TDateTime EncodeDateTime(int aYear, int aMonth, int aDay, int aHour = 0, int aMinute = 0,
                         int aSecond = 0, int aMSec = 0);
TDateTime QDateTimeToDateTime(const QDateTime& aDateTime);
QDateTime DateTimeToQDateTime(TDateTime aDateTime);

// Readers of a database value: NULL (or an empty text) gives the empty-value marker.
// Date-times are accepted as the driver's date-time or as stored text
// ("yyyy-MM-dd hh:mm:ss", with "T" or "/" as the file kinds write them).
std::int32_t QORVariantToInteger(const QVariant& aValue);
double QORVariantToDouble(const QVariant& aValue);
TDateTime QORVariantToDateTime(const QVariant& aValue);

// Lets the application process the events that are waiting.
void YieldNow();
// Full path of the running program file.
QString PathToRunningExe();
// Copies a file, replacing the target; the trimmed paths must not be empty and the source
// must exist, and the target must not be the source file itself (assertions). Answers whether the copy succeeded; callers that need the
// copy (a backup before an upgrade) check it.
bool FileCopy(const QString& aSourcePath, const QString& aTargetpath);
