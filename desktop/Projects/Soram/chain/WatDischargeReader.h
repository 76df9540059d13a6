#pragma once
// Reads the starts of filter-water discharge from the water-flow model's .wat output. The
// file is outside input: its lines and their number are bounded, and anything that cannot
// be read raises EInOutError with a message that names the file and the line.
//
// The water-flux table follows the line whose first word is "WatFlxDat" (any case); each of
// its lines holds the date and hour as word 1 (dd-Mon-yyyy-hh..., minutes ignored) and the
// flux as word 3. Only hours after 1 January 2000 0:00 and before 1 January 2007 0:00
// count. A flux above 0 after a flux of 0 starts a discharge; a start on the same calendar
// day as the previous start is no new discharge day.

#include <vector>

#include "QORExtTypes.h"

class TWatDischargeReader {
  public:
    static constexpr int cMaxLineLength = 1000;
    static constexpr int cMaxLines = 1000000;

    // The discharge starts in file order.
    static std::vector<TDateTime> ReadDischargeStarts(const QString& aFileName);
    // The date and hour of a word dd-Mon-yyyy-hh...; -1.0 when that is no valid date-time.
    // A month abbreviation outside Jan to Dec raises EConvertError "Unable to decode month
    // "<MON>" in *.wat file", a day, year or hour that is no whole number EConvertError.
    static TDateTime lfStrDateToDate(const QString& aWord);
};
