#pragma once
// Formatted output in the manner of a Fortran runtime: the model's result lines, log echoes
// and reports are specified as Fortran format texts ("(f9.3,1x,a18,1x,a,1x,e12.4)"), and the
// user picks the real format at run time (RealFormat e12.4, g13.5, f10.3 ...). Numbers are
// written with our own digit code, so the decimal separator is "." whatever the locale.
//
// Supported: I, F, E, G, A (with or without width), nX, "/" and ":", quoted literal texts
// ('...' or "..."), repeat counts on descriptors and on parenthesised groups (nested), upper
// or lower case, blanks anywhere. When the items outlast the format, the record ends and the
// format goes on from the last top-level group (its repeat count included), as Fortran does.

#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace limnex {

// A format text that is not valid, or an item that does not suit its edit descriptor (a real
// for I, a text for F ...). A Fortran runtime stops the program with a format error here.
class FormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One item of a formatted write: an integer, a real number or a text.
class FormatItem {
  public:
    enum class Kind { Integer, Real, Text };

    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        FormatItem(T value)
        : kind_(Kind::Integer), integer_(static_cast<long long>(value)) {}
    template <typename T>
    requires std::is_floating_point_v<T> FormatItem(T value)
        : kind_(Kind::Real), real_(static_cast<double>(value)) {}
    FormatItem(std::string_view text) : kind_(Kind::Text), text_(text) {}
    FormatItem(const char* text) : kind_(Kind::Text), text_(text) {}
    FormatItem(const std::string& text) : kind_(Kind::Text), text_(text) {}

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    double real() const { return real_; }
    const std::string& text() const { return text_; }

  private:
    Kind kind_;
    long long integer_ = 0;
    double real_ = 0.0;
    std::string text_;
};

// What a real number that does not fit its F, E or G field becomes: asterisks, as a Fortran
// runtime writes them, or the field widened until it fits (after one blank), for result lines
// whose values must not be lost.
enum class RealOverflow { Asterisks, Widen };

// A parsed format text. Parse once, apply many times (the result line formats are built once
// per run and used at every print time).
class FortranFormat {
  public:
    // Throws FormatError when the text is not a valid format. The outer parentheses are
    // required, as in a Fortran format text: "(a20,1x,g12.5)".
    explicit FortranFormat(std::string_view format);
    ~FortranFormat();
    FortranFormat(const FortranFormat&);
    FortranFormat& operator=(const FortranFormat&);
    FortranFormat(FortranFormat&&) noexcept;
    FortranFormat& operator=(FortranFormat&&) noexcept;

    // Writes the items; one string per record (line), without line ends. Throws FormatError
    // when an item does not suit its descriptor.
    std::vector<std::string> Apply(std::span<const FormatItem> items,
                                   RealOverflow overflow = RealOverflow::Asterisks) const;
    std::vector<std::string> Apply(std::initializer_list<FormatItem> items,
                                   RealOverflow overflow = RealOverflow::Asterisks) const {
        return Apply(std::span<const FormatItem>(items.begin(), items.size()), overflow);
    }

    struct Node;  // the parsed format; defined in the implementation only

  private:
    std::unique_ptr<Node> root_;
};

// The parsed form of a format text, parsed at its first use and kept (per thread) for the
// later ones. Throws FormatError. The reference holds until the next call.
const FortranFormat& ParsedFormat(std::string_view format);

// Applies a whole format text to the items: the records joined by "\n" (no final line end).
// Throws FormatError. Example: FormatLine("(a20,1x,g12.5)", {"DepWat", 1.5}).
std::string FormatLine(std::string_view format, std::span<const FormatItem> items,
                       RealOverflow overflow = RealOverflow::Asterisks);
std::string FormatLine(std::string_view format, std::initializer_list<FormatItem> items,
                       RealOverflow overflow = RealOverflow::Asterisks);

// One real number with one edit descriptor given without parentheses, such as "e12.4",
// "g13.5" or "f10.3" (also E, F, G upper case). FormatReal("e12.4", 123.4) == "  0.1234E+03".
// Throws FormatError for a descriptor that is not F, E or G with width and digits.
std::string FormatReal(std::string_view descriptor, double value);
// The same text appended to `out`, for lines built field by field.
void AppendReal(std::string& out, std::string_view descriptor, double value);

// One integer with one I descriptor such as "i5" or "i4.2"; FormatInteger("i3", 1000) == "***".
// Throws FormatError for anything but an I descriptor.
std::string FormatInteger(std::string_view descriptor, long long value);

// The same two for a number in a message: as the descriptor writes it when it fits, else
// in the shortest form that reads back to the same value ("1234.5", "1e+300", "NaN"), so
// that a message never shows asterisks in place of the number it is about.
std::string FormatRealFit(std::string_view descriptor, double value);
std::string FormatIntegerFit(std::string_view descriptor, long long value);

// A fixed-point value for a report line: as "fW.D" writes it when it fits, else one column
// wider at a time until it does ("f6.2" of 4508.42 is "4508.42"), so a value at the top of
// its documented range never prints as asterisks and values that fit keep their columns.
std::string FormatRealWidened(std::string_view descriptor, double value);

// A value that failed a check, for its message: as the descriptor writes it, or in its
// shortest round-trip form when that text does not itself fail the check (0.5000001
// against the bound 0.5 is "0.50000" in g12.5), so the message shows why the value failed.
template <class Fails>
std::string FormatFailedValue(std::string_view descriptor, double value, Fails fails);

// One text with one A descriptor such as "a18": right-aligned when shorter, its leftmost
// characters when longer. Throws FormatError for anything but an A descriptor.
std::string FormatText(std::string_view descriptor, std::string_view text);
// The same text appended to `out`.
void AppendText(std::string& out, std::string_view descriptor, std::string_view text);

// A number of a message to six significant digits (C's %.6g): a value summed from many
// small ones carries rounding in its last digits.
std::string SixDigits(double value);

namespace detail {
std::string ShortestReal(double value);
// The number a text of FormatReal stands for; false when it reads as none.
bool ReadBack(std::string_view text, double& value);
}  // namespace detail

template <class Fails>
std::string FormatFailedValue(std::string_view descriptor, double value, Fails fails) {
    std::string text = FormatReal(descriptor, value);
    double shown = 0.0;
    if (detail::ReadBack(text, shown) && fails(shown)) return text;
    return detail::ShortestReal(value);
}

}  // namespace limnex
