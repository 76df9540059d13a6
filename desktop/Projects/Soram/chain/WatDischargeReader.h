#pragma once
// Reads the starts of filter-water discharge from the water-flow model's .wat output. The
// file is outside input: its lines and their number are bounded, and anything that cannot
// be read raises EInOutError with a message that names the file and the line.
//
// The water-flux table follows the line whose first word is "WatFlxDat" (any case); each of
// its lines holds the date and hour as word 1 (dd-Mon-yyyy-hh, or dd-Mon-yyyy-hhhmm with the
// minutes ignored) and the flux as word 3. Only hours after 1 January 2000 0:00 and before
// 1 January 2007 0:00 count, and each must be later than the one before. A flux above 0
// after a flux of 0 starts a discharge; a start on the same calendar day as the previous
// start is no new discharge day. A message that quotes the file shows every byte that is not
// printable ASCII as \xHH, and the file's name with every control character as \xHH. A path
// that is not a file (a folder, a FIFO) is named as such.

#include <vector>

#include "QORExtTypes.h"

class TWatDischargeReader {
  public:
    static constexpr int cMaxLineLength = 1000;
    static constexpr int cMaxLines = 1000000;

    // The discharge starts in file order.
    static std::vector<TDateTime> ReadDischargeStarts(const QString& aFileName);
    // The date and hour of a word dd-Mon-yyyy-hh[hmm]; -1.0 when that is no valid date-time.
    // A month abbreviation outside Jan to Dec raises EConvertError "Unable to decode month
    // "<MON>" in *.wat file"; a word of another form, or a day, year, hour or minutes that
    // are not all digits, EConvertError.
    static TDateTime lfStrDateToDate(const QString& aWord);
};
