#include "shell/fortran_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace limnex {

// ---------------------------------------------------------------------------------------------
// Single edit descriptors
// ---------------------------------------------------------------------------------------------

namespace {

// The edit descriptors append their field to the record being written: no text of its own
// for each value.

void AppendStars(std::string& out, int width) {
    out.append(static_cast<std::size_t>(width), '*');
}

// The text right-aligned in a field of the width (as it is for no width), stars when it does
// not fit.
void AppendAligned(std::string& out, std::string_view text, int width) {
    if (width <= 0) {
        out += text;
        return;
    }
    if (static_cast<int>(text.size()) > width) return AppendStars(out, width);
    const std::size_t start = out.size();
    out.append(static_cast<std::size_t>(width), ' ');
    text.copy(out.data() + start + static_cast<std::size_t>(width) - text.size(), text.size());
}

// Infinity and NaN as the runtime writes them: the longest form that fits.
void AppendNonFinite(std::string& out, double value, int width) {
    if (std::isnan(value)) return AppendAligned(out, "NaN", width);
    const bool negative = value < 0;
    if (width == 0) {
        out += negative ? "-Infinity" : "Infinity";
        return;
    }
    const int room = negative ? width - 1 : width;
    if (room < 3) return AppendStars(out, width);
    const std::string_view text =
        room >= 8 ? (negative ? "-Infinity" : "Infinity") : (negative ? "-Inf" : "Inf");
    AppendAligned(out, text, width);
}

// |value| x 10^decimals rounded to a whole number, ties to even on the exact binary value,
// in integer arithmetic: the common case of a value below 2^53 and at most 19 decimals, where
// the product fits in 128 bits. False for the other cases.
bool ScaledWhole(double magnitude, int decimals, unsigned __int128& whole) {
    if (decimals < 0 || decimals > 19 || !(magnitude < 9007199254740992.0)) return false;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const auto biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    // magnitude = mantissa x 2^-shift exactly.
    const std::uint64_t mantissa = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int shift = biased == 0 ? 1074 : 1075 - biased;
    // 10^decimals, at most 10^19 < 2^64.
    static constexpr auto Powers = [] {
        std::array<std::uint64_t, 20> powers{};
        std::uint64_t power = 1;
        for (auto& p : powers) {
            p = power;
            power *= 10u;
        }
        return powers;
    }();
    const std::uint64_t power = Powers[static_cast<std::size_t>(decimals)];
    const unsigned __int128 scaled =
        static_cast<unsigned __int128>(mantissa) * power;  // below 2^53 x 10^19 < 2^117
    if (shift <= 0) {
        whole = scaled << -shift;
        return true;
    }
    if (shift >= 118) {  // scaled < 2^117 <= half of 2^shift: rounds to 0
        whole = 0;
        return true;
    }
    const unsigned __int128 one = 1;
    const unsigned __int128 rest = scaled & ((one << shift) - 1);
    const unsigned __int128 half = one << (shift - 1);
    whole = scaled >> shift;
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    return true;
}

// Room for the text of any real field: the 309 digits of the largest number, a sign, the
// point and the at most 300 decimals a descriptor can ask for.
constexpr std::size_t kFieldRoom = 700;

// |value| in fixed-point notation with the given decimals, correctly rounded (ties to even
// on the exact binary value, as the runtime does), written at `text`; returns its length.
std::size_t FixedDigits(double magnitude, int decimals, char* text) {
    unsigned __int128 whole = 0;
    if (ScaledWhole(magnitude, decimals, whole)) {
        // The decimal digits of the whole number, at least one more than the decimals.
        char digits[48];
        char* first = digits + sizeof digits;
        constexpr auto largest = static_cast<unsigned __int128>(UINT64_MAX);
        for (; whole > largest; whole /= 10u)
            *--first = static_cast<char>('0' + static_cast<int>(whole % 10u));
        auto rest = static_cast<std::uint64_t>(whole);
        do {
            *--first = static_cast<char>('0' + static_cast<int>(rest % 10u));
            rest /= 10u;
        } while (rest != 0);
        while (digits + sizeof digits - first < decimals + 1) *--first = '0';
        const auto count = static_cast<std::size_t>(digits + sizeof digits - first);
        const auto point = count - static_cast<std::size_t>(decimals);
        std::memcpy(text, first, point);
        if (decimals == 0) return point;
        text[point] = '.';
        std::memcpy(text + point + 1, first + point, static_cast<std::size_t>(decimals));
        return count + 1;
    }
    auto result =
        std::to_chars(text, text + kFieldRoom - 1, magnitude, std::chars_format::fixed, decimals);
    return static_cast<std::size_t>(result.ptr - text);
}

// Fw.d: a leading "0" before the point is left out when the field has no room for it.
void AppendF(std::string& out, double value, int width, int decimals) {
    if (!std::isfinite(value)) return AppendNonFinite(out, value, width);
    char buffer[kFieldRoom + 2];
    char* text = buffer + 1;  // room for the sign before the digits
    std::size_t size = FixedDigits(std::fabs(value), decimals, text);
    if (decimals == 0) text[size++] = '.';
    const bool negative = std::signbit(value);
    // F0.d writes the shortest text, without that zero.
    const std::size_t full = size + (negative ? 1 : 0);
    if ((width == 0 || static_cast<int>(full) > width) && decimals > 0 && text[0] == '0') {
        ++text;
        --size;
    }
    if (negative) {
        *--text = '-';
        ++size;
    }
    AppendAligned(out, std::string_view(text, size), width);
}

// The significant digits of |value| rounded to the given count, written at `digits`, and the
// decimal exponent k, so that |value| = 0.digits x 10^k. Zero gives all zeros and k = 0.
//
// The common case in integer arithmetic: a normal value below 2^53 and at most 17 digits, whose
// rounding place lies from 10^0 to 10^-19 (see ScaledWhole). False for the other cases.
bool IntegerSignificant(double magnitude, int count, char* digits, int& exponent) {
    static constexpr std::uint64_t kPowers[] = {1ULL,
                                                10ULL,
                                                100ULL,
                                                1000ULL,
                                                10000ULL,
                                                100000ULL,
                                                1000000ULL,
                                                10000000ULL,
                                                100000000ULL,
                                                1000000000ULL,
                                                10000000000ULL,
                                                100000000000ULL,
                                                1000000000000ULL,
                                                10000000000000ULL,
                                                100000000000000ULL,
                                                1000000000000000ULL,
                                                10000000000000000ULL,
                                                100000000000000000ULL};
    if (count < 1 || count > 17) return false;
    const auto biased = static_cast<int>(std::bit_cast<std::uint64_t>(magnitude) >> 52);
    if (biased == 0) return false;  // subnormal: far below the reach of ScaledWhole
    // magnitude lies in [2^e, 2^(e+1)), so its decimal exponent floor(log10) is k or k + 1 with
    // k = floor(e log10 2). e log10 2 is never within 4e-4 of a whole number (but at e = 0),
    // so the small offset only makes k one lower at e = 0, which the steps below allow for.
    const int e = biased - 1023;
    const double estimate = e * 0.30102999566398120 - 1e-9;
    int k = static_cast<int>(estimate);
    if (estimate < k) --k;
    const std::uint64_t lowest = kPowers[count - 1], beyond = kPowers[count];
    for (int attempt = 0; attempt < 2; ++attempt, ++k) {
        unsigned __int128 whole = 0;
        if (!ScaledWhole(magnitude, count - 1 - k, whole)) return false;
        if (whole > beyond) continue;  // k was one below the decimal exponent
        if (whole < lowest) return false;
        int power = k + 1;
        if (whole == beyond) {  // rounded up to the next power of ten
            whole = lowest;
            ++power;
        }
        auto rest = static_cast<std::uint64_t>(whole);
        for (int d = count - 1; d >= 0; --d) {
            digits[d] = static_cast<char>('0' + static_cast<int>(rest % 10u));
            rest /= 10u;
        }
        exponent = power;
        return true;
    }
    return false;
}

void Significant(double magnitude, int count, char* digits, int& exponent) {
    if (magnitude == 0.0) {
        std::memset(digits, '0', static_cast<std::size_t>(count));
        exponent = 0;
        return;
    }
    if (IntegerSignificant(magnitude, count, digits, exponent)) return;
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                std::chars_format::scientific, count - 1);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    // d.ddd: the first digit, then those after the point (if any).
    digits[0] = text[0];
    if (e > 2) std::memcpy(digits + 1, text.data() + 2, e - 2);
    int power = 0;
    std::string_view exp = text.substr(e + 1);
    if (!exp.empty() && exp[0] == '+') exp.remove_prefix(1);
    std::from_chars(exp.data(), exp.data() + exp.size(), power);
    exponent = power + 1;
}

// Ew.d of a finite value from its significant digits and exponent: 0.dddE+ee, or 0.ddd+eee /
// 0.ddd-eee for exponents of three digits; without the 0 when the field has no room for it.
void AppendE(std::string& out, double value, int width, std::string_view digits, int exponent) {
    const int magnitude = std::abs(exponent);
    if (magnitude > 999) return AppendStars(out, width);
    char buffer[kFieldRoom];
    char* end = buffer;
    if (std::signbit(value)) *end++ = '-';
    const std::size_t sign = static_cast<std::size_t>(end - buffer);
    *end++ = '0';
    *end++ = '.';
    std::memcpy(end, digits.data(), digits.size());
    end += digits.size();
    if (magnitude <= 99) *end++ = 'E';
    *end++ = exponent < 0 ? '-' : '+';
    if (magnitude > 99) *end++ = static_cast<char>('0' + magnitude / 100);
    *end++ = static_cast<char>('0' + magnitude / 10 % 10);
    *end++ = static_cast<char>('0' + magnitude % 10);
    std::size_t size = static_cast<std::size_t>(end - buffer);
    if (static_cast<int>(size) > width) {
        // The leading zero goes: the sign moves up one place.
        std::memmove(buffer + 1, buffer, sign);
        return AppendAligned(out, std::string_view(buffer + 1, size - 1), width);
    }
    AppendAligned(out, std::string_view(buffer, size), width);
}

void AppendE(std::string& out, double value, int width, int significant) {
    if (!std::isfinite(value)) return AppendNonFinite(out, value, width);
    char digits[kFieldRoom];
    int exponent = 0;
    Significant(std::fabs(value), significant, digits, exponent);
    AppendE(out, value, width, std::string_view(digits, static_cast<std::size_t>(significant)),
            exponent);
}

// Gw.d: fixed-point with four trailing blanks when the value rounded to d significant digits
// lies from 0.1 to below 10^d, the exponent form otherwise.
void AppendG(std::string& out, double value, int width, int significant) {
    if (!std::isfinite(value)) return AppendNonFinite(out, value, width);
    char digits[kFieldRoom];
    int exponent = 0;
    Significant(std::fabs(value), significant, digits, exponent);
    if (value == 0.0) exponent = 1;  // zero is written as 0.000 with d-1 decimals
    if (exponent < 0 || exponent > significant)
        return AppendE(out, value, width,
                       std::string_view(digits, static_cast<std::size_t>(significant)), exponent);
    if (width - 4 < 1) return AppendStars(out, width);
    const std::size_t start = out.size();
    AppendF(out, value, width - 4, significant - exponent);
    if (out.find('*', start) != std::string::npos) {
        out.resize(start);
        return AppendStars(out, width);
    }
    out.append(4, ' ');
}

void AppendI(std::string& out, long long value, int width, int minDigits) {
    char buffer[48];
    char* end = buffer;
    if (value < 0) *end++ = '-';
    if (!(minDigits == 0 && value == 0)) {
        char digits[32];
        unsigned long long magnitude =
            value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
        auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
        const auto count = static_cast<int>(result.ptr - digits);
        if (minDigits > count) {
            // Zeros up to the minimum digits: more than fit here only for a huge minimum.
            if (minDigits > 40) {
                std::string text(buffer, end);
                text.append(static_cast<std::size_t>(minDigits - count), '0');
                text.append(digits, result.ptr);
                return width == 0 ? void(out += text) : AppendAligned(out, text, width);
            }
            end = std::fill_n(end, minDigits - count, '0');
        }
        end = std::copy(digits, result.ptr, end);
    }
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (width == 0) {
        out += text;
        return;
    }
    AppendAligned(out, text, width);
}

void AppendA(std::string& out, std::string_view text, int width) {
    if (width < 0) {
        out += text;
        return;
    }
    if (static_cast<int>(text.size()) >= width) {
        out += text.substr(0, static_cast<std::size_t>(width));
        return;
    }
    out.append(static_cast<std::size_t>(width) - text.size(), ' ');
    out += text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Format texts
// ---------------------------------------------------------------------------------------------

struct FortranFormat::Node {
    enum class Kind { Group, Data, Space, Slash, Colon, Literal };
    Kind kind = Kind::Group;
    int repeat = 1;
    char letter = 0;   // I, F, E, G or A for data descriptors
    int width = -1;    // -1: none given (A)
    int digits = -1;   // d of F, E, G; m of Iw.m; -1: none given
    std::string text;  // literal text
    std::vector<Node> children;
};

namespace {

using Node = FortranFormat::Node;

class Parser {
  public:
    explicit Parser(std::string_view format) : source_(format) {
        // Blanks mean nothing in a format, outside the literal texts.
        char quote = 0;
        for (char c : format) {
            if (quote) {
                text_ += c;
                if (c == quote) quote = 0;
            } else if (c == '\'' || c == '"') {
                quote = c;
                text_ += c;
            } else if (c != ' ' && c != '\t') {
                text_ += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            }
        }
    }

    Node Parse() {
        if (text_.empty() || text_.front() != '(') Fail("a format begins with \"(\"");
        ++pos_;
        Node root = ParseGroup();
        if (pos_ != text_.size()) Fail("text after the closing parenthesis");
        return root;
    }

  private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw FormatError("Invalid format " + std::string(source_) + ": " + why);
    }

    bool AtDigit() const { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; }

    int Number() {
        int value = 0;
        if (!AtDigit()) Fail("number expected");
        while (AtDigit()) {
            value = value * 10 + (text_[pos_++] - '0');
            if (value > 10000) Fail("number too large");
        }
        return value;
    }

    // The items of a group up to and including its closing parenthesis.
    Node ParseGroup() {
        Node group;
        for (;;) {
            if (pos_ >= text_.size()) Fail("missing \")\"");
            char c = text_[pos_];
            if (c == ')') {
                ++pos_;
                return group;
            }
            if (c == ',') {
                ++pos_;
                continue;
            }
            group.children.push_back(ParseItem());
        }
    }

    Node ParseItem() {
        Node node;
        bool counted = AtDigit();
        int count = counted ? Number() : 1;
        if (pos_ >= text_.size()) Fail("unexpected end");
        char c = text_[pos_++];
        switch (c) {
            case '(':
                node = ParseGroup();
                node.repeat = count;
                break;
            case '\'':
            case '"':
                if (counted) Fail("repeat count before a text");
                node.kind = Node::Kind::Literal;
                for (;;) {
                    if (pos_ >= text_.size()) Fail("unterminated text");
                    char t = text_[pos_];
                    ++pos_;
                    if (t == c) {
                        if (pos_ < text_.size() && text_[pos_] == c) {
                            node.text += c;
                            ++pos_;
                            continue;
                        }
                        break;
                    }
                    node.text += t;
                }
                break;
            case 'X':
                node.kind = Node::Kind::Space;
                node.repeat = count;
                break;
            case '/':
                node.kind = Node::Kind::Slash;
                node.repeat = count;
                break;
            case ':':
                if (counted) Fail("repeat count before \":\"");
                node.kind = Node::Kind::Colon;
                break;
            case 'I':
                node = Data('I', count, true, false);
                break;
            case 'F':
                node = Data('F', count, true, true);
                break;
            case 'E':
            case 'G':
                node = Data(c, count, true, true);
                if (node.width == 0 || node.digits == 0) Fail("zero width or digits");
                break;
            case 'A':
                node = Data('A', count, false, false);
                break;
            default:
                Fail(std::string("edit descriptor ") + c + " is not supported");
        }
        return node;
    }

    Node Data(char letter, int count, bool needWidth, bool needDigits) {
        Node node;
        node.kind = Node::Kind::Data;
        node.letter = letter;
        node.repeat = count;
        if (AtDigit())
            node.width = Number();
        else if (needWidth)
            Fail(std::string("width expected after ") + letter);
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            node.digits = Number();
        } else if (needDigits) {
            Fail(std::string("\".\" and digits expected after ") + letter);
        }
        if (letter == 'A' && node.width == 0) Fail("zero width");
        if (node.digits > 300) Fail("too many digits");
        return node;
    }

    std::string_view source_;
    std::string text_;
    std::size_t pos_ = 0;
};

// Room taken at once for a record: the result lines are a few hundred characters at most.
constexpr std::size_t kLineRoom = 256;

// Runs a parsed format over the items, record by record.
class Writer {
  public:
    Writer(std::span<const FormatItem> items, RealOverflow overflow)
        : items_(items), overflow_(overflow) {
        line_.reserve(kLineRoom);
    }

    // Returns false when the write ends (a data descriptor or ":" found no item left).
    bool Run(const Node& node) {
        for (int r = 0; r < node.repeat; ++r) {
            switch (node.kind) {
                case Node::Kind::Group:
                    for (const Node& child : node.children) {
                        if (!Run(child)) return false;
                    }
                    break;
                case Node::Kind::Space:
                    ++pendingSpaces_;
                    break;
                case Node::Kind::Slash:
                    EndRecord();
                    break;
                case Node::Kind::Colon:
                    if (next_ >= items_.size()) return false;
                    break;
                case Node::Kind::Literal:
                    Advance();
                    line_ += node.text;
                    break;
                case Node::Kind::Data:
                    if (next_ >= items_.size()) return false;
                    Advance();
                    Edit(node, items_[next_++]);
                    break;
            }
        }
        return true;
    }

    bool ItemsLeft() const { return next_ < items_.size(); }
    std::size_t Used() const { return next_; }

    void EndRecord() {
        records_.push_back(std::move(line_));
        line_ = std::string();
        line_.reserve(kLineRoom);
        pendingSpaces_ = 0;  // position moves at the end of a record are not written
    }

    std::vector<std::string> Finish() {
        EndRecord();
        return std::move(records_);
    }

  private:
    // The position moves before a field are written when the field is.
    void Advance() {
        line_.append(pendingSpaces_, ' ');
        pendingSpaces_ = 0;
    }

    void Edit(const Node& node, const FormatItem& item) {
        using Kind = FormatItem::Kind;
        if (overflow_ == RealOverflow::Widen && item.kind() == Kind::Real &&
            (node.letter == 'F' || node.letter == 'E' || node.letter == 'G'))
            return EditWidened(node, item.real());
        switch (node.letter) {
            case 'I':
                if (item.kind() != Kind::Integer) break;
                return AppendI(line_, item.integer(), node.width, node.digits);
            case 'F':
                if (item.kind() != Kind::Real) break;
                return AppendF(line_, item.real(), node.width, node.digits);
            case 'E':
                if (item.kind() != Kind::Real) break;
                return AppendE(line_, item.real(), node.width, node.digits);
            case 'G':
                // G also writes integers (as Iw) and texts (as Aw).
                if (item.kind() == Kind::Integer)
                    return AppendI(line_, item.integer(), node.width, -1);
                if (item.kind() == Kind::Text) return AppendA(line_, item.text(), node.width);
                return AppendG(line_, item.real(), node.width, node.digits);
            case 'A':
                if (item.kind() != Kind::Text) break;
                return AppendA(line_, item.text(), node.width);
        }
        throw FormatError(std::string("Item does not suit edit descriptor ") + node.letter);
    }

    static void AppendReal(std::string& out, char letter, double value, int width, int digits) {
        if (letter == 'F') return AppendF(out, value, width, digits);
        if (letter == 'E') return AppendE(out, value, width, digits);
        AppendG(out, value, width, digits);
    }

    // A value that does not fit its field is written one column wider at a time until it
    // does, after a blank that keeps it apart from the field before it.
    void EditWidened(const Node& node, double value) {
        const std::size_t start = line_.size();
        AppendReal(line_, node.letter, value, node.width, node.digits);
        if (line_.find('*', start) == std::string::npos || !std::isfinite(value)) {
            // A value that fills its whole field would run into the field before it (the
            // profiles' fields have no blank between them): it stands apart as well.
            if (start > 0 && line_.size() > start && line_[start] != ' ' && line_[start - 1] != ' ')
                line_.insert(start, 1, ' ');
            return;
        }
        std::string wider;
        for (int width = node.width + 1; width <= 64; ++width) {
            wider.clear();
            AppendReal(wider, node.letter, value, width, node.digits);
            if (wider.find('*') == std::string::npos) break;
        }
        line_.resize(start);
        line_ += ' ';
        line_ += wider;
    }

    std::span<const FormatItem> items_;
    RealOverflow overflow_;
    std::size_t next_ = 0;
    std::string line_;
    std::size_t pendingSpaces_ = 0;
    std::vector<std::string> records_;
};

}  // namespace

FortranFormat::FortranFormat(std::string_view format)
    : root_(std::make_unique<Node>(Parser(format).Parse())) {}
FortranFormat::~FortranFormat() = default;
FortranFormat::FortranFormat(const FortranFormat& other)
    : root_(std::make_unique<Node>(*other.root_)) {}
FortranFormat& FortranFormat::operator=(const FortranFormat& other) {
    if (this != &other) root_ = std::make_unique<Node>(*other.root_);
    return *this;
}
FortranFormat::FortranFormat(FortranFormat&&) noexcept = default;
FortranFormat& FortranFormat::operator=(FortranFormat&&) noexcept = default;

std::vector<std::string> FortranFormat::Apply(std::span<const FormatItem> items,
                                              RealOverflow overflow) const {
    Writer writer(items, overflow);
    const std::vector<Node>& top = root_->children;
    // When items are left at the end of the format, a new record begins and the format goes on
    // from the last group at the top level (with its repeat count), or from its beginning.
    std::size_t restart = 0;
    for (std::size_t i = top.size(); i-- > 0;) {
        if (top[i].kind == Node::Kind::Group) {
            restart = i;
            break;
        }
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t usedBefore = writer.Used();
        bool ended = false;
        for (std::size_t i = start; i < top.size() && !ended; ++i) ended = !writer.Run(top[i]);
        if (ended || !writer.ItemsLeft()) break;
        if (writer.Used() == usedBefore)
            throw FormatError("Format has no edit descriptor for the items");
        writer.EndRecord();
        start = restart;
    }
    return writer.Finish();
}

namespace {

// Formats parsed before, by their text: the result lines and records are written with the
// same few format texts at every step, and parsing one costs more than applying it. A text
// that does not parse is not kept (its parse throws every time, as before).
struct FormatTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};
template <typename Parsed>
using ParsedCache = std::unordered_map<std::string, Parsed, FormatTextHash, std::equal_to<>>;
// A bound for texts built at run time; the cache starts again when it is reached.
constexpr std::size_t MaxCachedFormats = 512;

template <typename Parsed, typename Parse>
const Parsed& cachedParse(ParsedCache<Parsed>& cache, std::string_view text, Parse&& parse) {
    if (auto found = cache.find(text); found != cache.end()) return found->second;
    Parsed parsed = parse(text);
    if (cache.size() >= MaxCachedFormats) cache.clear();
    return cache.emplace(std::string(text), std::move(parsed)).first->second;
}

}  // namespace

const FortranFormat& ParsedFormat(std::string_view format) {
    thread_local ParsedCache<FortranFormat> cache;
    return cachedParse(cache, format, [](std::string_view text) { return FortranFormat(text); });
}

std::string FormatLine(std::string_view format, std::span<const FormatItem> items,
                       RealOverflow overflow) {
    std::vector<std::string> records = ParsedFormat(format).Apply(items, overflow);
    if (records.size() == 1) return std::move(records.front());
    std::string joined;
    for (const std::string& record : records) {
        joined += record;
        joined += '\n';
    }
    if (!joined.empty()) joined.pop_back();
    return joined;
}

std::string FormatLine(std::string_view format, std::initializer_list<FormatItem> items,
                       RealOverflow overflow) {
    return FormatLine(format, std::span<const FormatItem>(items.begin(), items.size()), overflow);
}

namespace {

// A single descriptor given without parentheses, checked to be one data descriptor.
Node ParseSingleDescriptor(std::string_view descriptor) {
    Node root = Parser("(" + std::string(descriptor) + ")").Parse();
    if (root.children.size() != 1 || root.children[0].kind != Node::Kind::Data ||
        root.children[0].repeat != 1)
        throw FormatError("Invalid edit descriptor " + std::string(descriptor));
    return root.children[0];
}

const Node& SingleDescriptor(std::string_view descriptor) {
    thread_local ParsedCache<Node> cache;
    return cachedParse(cache, descriptor, ParseSingleDescriptor);
}

// The edit of a single descriptor. The hourly records use a few short descriptors over and
// over: the last ones are kept by their text in front of the cache of parsed descriptors.
struct Edit {
    char letter;
    int width;
    int digits;
};

Edit SingleEdit(std::string_view descriptor) {
    struct Recent {
        std::uint64_t text = 0;
        std::size_t size = 0;  // 0: an empty place
        Edit edit{};
    };
    constexpr std::size_t Places = 8;
    thread_local std::array<Recent, Places> recent;
    thread_local std::size_t next = 0;
    const Node* node = nullptr;
    if (!descriptor.empty() && descriptor.size() <= sizeof(std::uint64_t)) {
        std::uint64_t text = 0;
        std::memcpy(&text, descriptor.data(), descriptor.size());
        for (const Recent& r : recent)
            if (r.size == descriptor.size() && r.text == text) return r.edit;
        node = &SingleDescriptor(descriptor);
        recent[next++ % Places] = {
            text, descriptor.size(), {node->letter, node->width, node->digits}};
    } else {
        node = &SingleDescriptor(descriptor);
    }
    return {node->letter, node->width, node->digits};
}

}  // namespace

void AppendReal(std::string& out, std::string_view descriptor, double value) {
    const Edit node = SingleEdit(descriptor);
    switch (node.letter) {
        case 'F':
            return AppendF(out, value, node.width, node.digits);
        case 'E':
            return AppendE(out, value, node.width, node.digits);
        case 'G':
            return AppendG(out, value, node.width, node.digits);
    }
    throw FormatError("Not an edit descriptor for a real number: " + std::string(descriptor));
}

std::string FormatReal(std::string_view descriptor, double value) {
    std::string text;
    AppendReal(text, descriptor, value);
    return text;
}

std::string FormatInteger(std::string_view descriptor, long long value) {
    const Edit node = SingleEdit(descriptor);
    if (node.letter != 'I')
        throw FormatError("Not an edit descriptor for an integer: " + std::string(descriptor));
    std::string text;
    AppendI(text, value, node.width, node.digits);
    return text;
}

void AppendText(std::string& out, std::string_view descriptor, std::string_view text) {
    const Edit node = SingleEdit(descriptor);
    if (node.letter != 'A')
        throw FormatError("Not an edit descriptor for a text: " + std::string(descriptor));
    AppendA(out, text, node.width);
}

std::string FormatText(std::string_view descriptor, std::string_view text) {
    std::string field;
    AppendText(field, descriptor, text);
    return field;
}

std::string FormatRealFit(std::string_view descriptor, double value) {
    std::string text = FormatReal(descriptor, value);
    if (text.find('*') == std::string::npos) return text;
    return detail::ShortestReal(value);
}

std::string FormatRealWidened(std::string_view descriptor, double value) {
    std::string text = FormatReal(descriptor, value);
    if (text.find('*') == std::string::npos || !std::isfinite(value)) return text;
    const std::string_view spec = descriptor.substr(1);
    const auto dot = spec.find('.');
    int width = std::stoi(std::string(spec.substr(0, dot)));
    const std::string digits(spec.substr(dot));
    std::string wider = std::string(1, descriptor[0]);
    do text = FormatReal(wider + std::to_string(++width) + digits, value);
    while (text.find('*') != std::string::npos && width < 64);
    return text;
}

std::string FormatIntegerFit(std::string_view descriptor, long long value) {
    std::string text = FormatInteger(descriptor, value);
    if (text.find('*') == std::string::npos) return text;
    return std::to_string(value);
}

std::string SixDigits(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

namespace detail {

std::string ShortestReal(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0.0 ? "Infinity" : "-Infinity";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool ReadBack(std::string_view text, double& value) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end;
}

}  // namespace detail

}  // namespace limnex
