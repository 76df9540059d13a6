#pragma once
// List-directed ("free-format") reading of values from text records, as the model reads its
// input records, tables, weather and loading files: values separated by blanks, tabs or a
// comma; integer, decimal or exponent notation with E or D as exponent letter (or the
// exponent's sign alone, "1.5+3"); two commas with nothing between give a null value (the
// variable keeps its value); "r*value" repeats a value r times; a "/" ends the read and leaves
// the remaining variables as they are. Numbers are parsed locale-independently.
// NaN and Infinity texts are bad values: the model expects finite numbers in its input.

#include <string>
#include <string_view>
#include <variant>

namespace limnex {

enum class ReadStatus {
    Ok,
    EndOfRecord,  // the record holds no further value
    EndOfFile,    // reading went past the last record of a unit
    BadValue,     // a text that is not a value of the asked type
};

// The I/O status a Fortran runtime reports for a read: 0 when Ok, negative for end of file
// and end of record, positive for a bad value. The model stores it as an error code.
int IoStat(ReadStatus status);

// A variable that a list-directed read fills.
using ListTarget = std::variant<double*, int*, long long*, std::string*>;

// Reads values one after the other from one record, which must outlive the reader.
class ListReader {
  public:
    // With wholeWords, every value is a whole word of the record (its blank-delimited text, a
    // comma at its end allowed): a word that holds more than one value, such as the decimal
    // comma of "0,09", is one bad value rather than two values, and a word that holds no value
    // (a lone comma, a "/" or a repeat of nulls "2*") is a bad value rather than a null. The
    // input file's records and tables are read so, for their fields are words and each field
    // is needed.
    explicit ListReader(std::string_view record, bool wholeWords = false)
        : record_(record), wholeWords_(wholeWords) {}

    // On BadValue the variable is unchanged and the reader stands after the bad item. On a null
    // value or after a "/" the variable is unchanged and the status is Ok (LastWasNull tells).
    ReadStatus Read(double& value);
    ReadStatus Read(int& value);
    ReadStatus Read(long long& value);
    // A character item: a word ending at a blank, comma or "/", or a text in quotes or
    // apostrophes (a doubled quote inside stands for one).
    ReadStatus Read(std::string& value);
    ReadStatus Read(const ListTarget& target);

    // The text of the last item read (empty for a null value or the end of the record), for
    // the message about a bad value; with wholeWords, the word of a bad null.
    std::string_view LastText() const { return lastText_; }
    // Whether the last read met a null value and so left its variable as it was: two commas
    // with nothing between, the end of the values after a "/", or a repeat of nulls "r*". A
    // record that needs each of its fields refuses it as a missing field.
    bool LastWasNull() const { return lastNull_; }

  private:
    enum class Item { Value, Null, End, Bad };
    Item NextItem(std::string_view& text, bool character);
    void SkipSeparator();
    std::string_view WordAt(std::size_t start) const;  // from start to the next blank
    template <typename T, typename Parse>
    ReadStatus ReadItem(T& value, bool character, Parse parse);

    std::string_view record_;
    bool wholeWords_ = false;
    std::string_view lastText_;
    bool lastNull_ = false;
    std::size_t pos_ = 0;
    bool slash_ = false;
    std::string_view slashWord_;  // the word that begins with the "/", for the message
    long long repeatLeft_ = 0;    // items still to give from a repeat count "r*value"
    std::string_view repeatText_;
    bool repeatNull_ = false;
    std::string quoted_;  // the last quoted text, with doubled quotes made single
};

// Reads the first value of a text in list-directed form ("1,5" gives 1; "-1.5d-3" gives
// -0.0015). The text after the value is not looked at.
ReadStatus ReadFirstReal(std::string_view text, double& value);

// A record whose fields are separated by blanks cannot also separate two of them by a bare
// comma: a word of it that holds a comma between two digits ("15,5") is a number written with
// a decimal comma. Returns the first such word; empty when there is none, and always for a
// record that is a single word (its fields separated by commas alone, "1.5,2.5").
std::string_view DecimalCommaWord(std::string_view record);

// Reads an integer from a fixed-width field as an I edit descriptor does (blanks ignored, an
// all-blank field is 0), for example the year in characters 8 to 11 of a date text.
ReadStatus ReadIntegerField(std::string_view field, int& value);

}  // namespace limnex
