#include "shell/fortran_read.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace limnex {

namespace {

// The statuses a Fortran runtime gives: end of file, end of record, and a bad value.
constexpr int kIoStatEndOfFile = -1;
constexpr int kIoStatEndOfRecord = -2;
constexpr int kIoStatBadValue = 5010;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// The blanks, the comma and the slash, looked up: the reader tests every character of a
// value against them.
constexpr std::array<bool, 256> SeparatorTable = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {' ', '\t', '\r', '\n', ',', '/'}) table[c] = true;
    return table;
}();
bool IsSeparator(char c) {
    return SeparatorTable[static_cast<unsigned char>(c)];
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number as a whole number of at most 2^53 times a power of ten of at most 22:
// both are doubles exactly, so one multiplication or division rounds the value correctly,
// to the double that the general conversion gives too.
struct ExactDecimal {
    static constexpr std::uint64_t Largest = std::uint64_t{1} << 53;
    std::uint64_t digits = 0;
    long power = 0;
    bool tooLong = false;

    void addDigit(char c) {
        if (digits > (Largest - 9) / 10) {
            tooLong = true;
            return;
        }
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    }
    bool fits() const { return !tooLong && power >= -22 && power <= 22; }
    double value() const {
        static constexpr double Tens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double whole = static_cast<double>(digits);
        return power >= 0 ? whole * Tens[power] : whole / Tens[-power];
    }
};

// Parses a whole token as a real in Fortran's input notation: sign, digits with an optional
// point, and an exponent written with E, D (either case) or with its sign alone ("1.5+3").
bool ParseReal(std::string_view token, double& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    // The digits as a whole number and the power of ten that scales it, for the exact path.
    ExactDecimal exact;
    std::size_t digits = 0;
    const std::size_t mantissaBegin = i;
    while (i < token.size() && IsDigit(token[i])) {
        exact.addDigit(token[i++]);
        ++digits;
    }
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && IsDigit(token[i])) {
            exact.addDigit(token[i++]);
            --exact.power;
            ++digits;
        }
    }
    const std::size_t mantissaEnd = i;
    if (digits == 0) return false;
    bool negativeExponent = false;
    std::size_t exponentBegin = token.size();
    if (i < token.size()) {
        char c = token[i];
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D')
            ++i;
        else if (c != '+' && c != '-')
            return false;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
            negativeExponent = token[i] == '-';
            ++i;
        }
        exponentBegin = i;
        long exponent = 0;
        while (i < token.size() && IsDigit(token[i])) {
            if (exponent < 100000) exponent = exponent * 10 + (token[i] - '0');
            ++i;
        }
        if (i == exponentBegin || i != token.size()) return false;
        exact.power += negativeExponent ? -exponent : exponent;
    }
    if (exact.fits()) {
        value = negative ? -exact.value() : exact.value();
        return true;
    }
    // The general conversion reads the number rewritten in its notation: the sign, the
    // digits with their point and the exponent after an e. It is at most one character longer
    // than the token: on the stack for the numbers of the model's files.
    char onStack[64];
    std::string onHeap;
    char* canonical = onStack;
    if (token.size() + 1 > sizeof onStack) {
        onHeap.resize(token.size() + 1);
        canonical = onHeap.data();
    }
    std::size_t size = 0;
    if (negative) canonical[size++] = '-';
    for (std::size_t k = mantissaBegin; k < mantissaEnd; ++k) canonical[size++] = token[k];
    if (exponentBegin < token.size()) {
        canonical[size++] = 'e';
        if (negativeExponent) canonical[size++] = '-';
        for (std::size_t k = exponentBegin; k < token.size(); ++k) canonical[size++] = token[k];
    }
    double parsed = 0.0;
    auto result = std::from_chars(canonical, canonical + size, parsed, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small reads as zero, as a Fortran runtime does; too large is no usable value.
        if (!negativeExponent) return false;
        parsed = negative ? -0.0 : 0.0;
    } else if (result.ec != std::errc() || result.ptr != canonical + size) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseInteger(std::string_view token, long long& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
    if (i == token.size()) return false;
    unsigned long long magnitude = 0;
    auto result = std::from_chars(token.data() + i, token.data() + token.size(), magnitude);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size()) return false;
    const unsigned long long limit =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) return false;
    value = negative ? static_cast<long long>(0ULL - magnitude) : static_cast<long long>(magnitude);
    return true;
}

}  // namespace

int IoStat(ReadStatus status) {
    switch (status) {
        case ReadStatus::Ok:
            return 0;
        case ReadStatus::EndOfRecord:
            return kIoStatEndOfRecord;
        case ReadStatus::EndOfFile:
            return kIoStatEndOfFile;
        case ReadStatus::BadValue:
            return kIoStatBadValue;
    }
    return kIoStatBadValue;
}

void ListReader::SkipSeparator() {
    // With whole words only the comma that ends the value's word closes it: a comma standing
    // as a word of its own is a field of its own.
    if (wholeWords_) {
        if (pos_ < record_.size() && record_[pos_] == ',') ++pos_;
        return;
    }
    // Blanks and at most one comma close a value; a second comma starts a null value.
    while (pos_ < record_.size() && IsBlank(record_[pos_])) ++pos_;
    if (pos_ < record_.size() && record_[pos_] == ',') ++pos_;
}

std::string_view ListReader::WordAt(std::size_t start) const {
    std::size_t end = start;
    while (end < record_.size() && !IsBlank(record_[end])) ++end;
    return record_.substr(start, end - start);
}

ListReader::Item ListReader::NextItem(std::string_view& text, bool character) {
    if (repeatLeft_ > 0) {
        --repeatLeft_;
        text = repeatText_;
        return repeatNull_ ? Item::Null : Item::Value;
    }
    // With whole words a null is a word without a value: a bad value, named by its word.
    if (slash_) {
        text = slashWord_;
        return wholeWords_ ? Item::Bad : Item::Null;
    }
    while (pos_ < record_.size() && IsBlank(record_[pos_])) ++pos_;
    if (pos_ >= record_.size()) return Item::End;
    const char c = record_[pos_];
    if (c == '/') {
        slash_ = true;
        slashWord_ = WordAt(pos_);
        text = slashWord_;
        return wholeWords_ ? Item::Bad : Item::Null;
    }
    if (c == ',') {
        if (wholeWords_) {
            text = WordAt(pos_);
            pos_ += text.size();
            return Item::Bad;
        }
        ++pos_;
        return Item::Null;
    }
    if (character && (c == '\'' || c == '"')) {
        // A quoted text; a doubled quote stands for one quote character.
        quoted_.clear();
        for (++pos_; pos_ < record_.size(); ++pos_) {
            if (record_[pos_] != c) {
                quoted_ += record_[pos_];
            } else if (pos_ + 1 < record_.size() && record_[pos_ + 1] == c) {
                quoted_ += c;
                ++pos_;
            } else {
                ++pos_;
                break;
            }
        }
        SkipSeparator();
        text = quoted_;
        return Item::Value;
    }
    const std::size_t start = pos_;
    while (pos_ < record_.size() && !IsSeparator(record_[pos_])) ++pos_;
    text = record_.substr(start, pos_ - start);
    if (wholeWords_) {
        // The item must be its whole word: only a comma or a slash may follow it there.
        std::size_t wordEnd = pos_;
        while (wordEnd < record_.size() && !IsBlank(record_[wordEnd])) ++wordEnd;
        if (wordEnd > pos_ + 1) {
            text = record_.substr(start, wordEnd - start);
            pos_ = wordEnd;
            SkipSeparator();
            return Item::Bad;
        }
    }
    SkipSeparator();
    // A repeat count "r*value" or "r*" (r nulls) stands for r items.
    const std::size_t star = text.find('*');
    long long count = 0;
    if (star != std::string_view::npos && star > 0 && IsDigit(text[0]) &&
        ParseInteger(text.substr(0, star), count) && count > 0) {
        if (wholeWords_ && star + 1 == text.size()) return Item::Bad;
        repeatText_ = text.substr(star + 1);
        repeatNull_ = repeatText_.empty();
        repeatLeft_ = count - 1;
        text = repeatText_;
        return repeatNull_ ? Item::Null : Item::Value;
    }
    return Item::Value;
}

template <typename T, typename Parse>
ReadStatus ListReader::ReadItem(T& value, bool character, Parse parse) {
    std::string_view text;
    const Item item = NextItem(text, character);
    lastText_ = item == Item::Value || item == Item::Bad ? text : std::string_view();
    lastNull_ = item == Item::Null;
    switch (item) {
        case Item::End:
            return ReadStatus::EndOfRecord;
        case Item::Null:
            return ReadStatus::Ok;
        case Item::Bad:
            return ReadStatus::BadValue;
        case Item::Value:
            break;
    }
    return parse(text, value) ? ReadStatus::Ok : ReadStatus::BadValue;
}

ReadStatus ListReader::Read(double& value) {
    return ReadItem(value, false, ParseReal);
}

ReadStatus ListReader::Read(long long& value) {
    return ReadItem(value, false, ParseInteger);
}

ReadStatus ListReader::Read(int& value) {
    return ReadItem(value, false, [](std::string_view text, int& v) {
        long long wide = 0;
        if (!ParseInteger(text, wide) || wide < std::numeric_limits<int>::min() ||
            wide > std::numeric_limits<int>::max())
            return false;
        v = static_cast<int>(wide);
        return true;
    });
}

ReadStatus ListReader::Read(std::string& value) {
    return ReadItem(value, true, [](std::string_view text, std::string& v) {
        v.assign(text);
        return true;
    });
}

ReadStatus ListReader::Read(const ListTarget& target) {
    return std::visit([this](auto* variable) { return Read(*variable); }, target);
}

ReadStatus ReadFirstReal(std::string_view text, double& value) {
    ListReader reader(text);
    return reader.Read(value);
}

std::string_view DecimalCommaWord(std::string_view record) {
    std::vector<std::string_view> words;
    for (std::size_t pos = 0; pos < record.size();) {
        while (pos < record.size() && IsBlank(record[pos])) ++pos;
        const std::size_t begin = pos;
        while (pos < record.size() && !IsBlank(record[pos])) ++pos;
        if (pos > begin) words.push_back(record.substr(begin, pos - begin));
    }
    if (words.size() < 2) return {};
    for (std::string_view word : words) {
        for (std::size_t k = 1; k + 1 < word.size(); ++k)
            if (word[k] == ',' && IsDigit(word[k - 1]) && IsDigit(word[k + 1])) return word;
    }
    return {};
}

ReadStatus ReadIntegerField(std::string_view field, int& value) {
    // The field without its blanks, wherever they stand; on the stack for the short fields of
    // dates.
    char onStack[32];
    std::string onHeap;
    char* digits = onStack;
    if (field.size() > sizeof onStack) {
        onHeap.resize(field.size());
        digits = onHeap.data();
    }
    std::size_t size = 0;
    for (char c : field) {
        if (!IsBlank(c)) digits[size++] = c;
    }
    if (size == 0) {
        value = 0;
        return ReadStatus::Ok;
    }
    long long wide = 0;
    if (!ParseInteger(std::string_view(digits, size), wide) ||
        wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return ReadStatus::BadValue;
    value = static_cast<int>(wide);
    return ReadStatus::Ok;
}

}  // namespace limnex
