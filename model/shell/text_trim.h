#pragma once
// Blank trimming as the model's texts need it: records and words are blank-padded, and
// only blanks count as padding (a tab inside a value is kept).

#include <algorithm>
#include <string>
#include <string_view>

namespace limnex {

inline std::string TrimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string(text.substr(0, end));
}

// Trailing blanks and tabs alike: a name that ends in a tab is the name.
inline std::string TrimRightBlanksAndTabs(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return std::string(text.substr(0, end));
}

inline std::string TrimBoth(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ') ++begin;
    return TrimRight(text.substr(begin));
}

}  // namespace limnex

// Fixed-length texts in the manner of the model's character variables.
namespace limnex::text {

inline std::string cut(std::string_view s, std::size_t n) {
    return std::string(s.substr(0, std::min(n, s.size())));
}
// Padded with blanks or cut to exactly n characters.
inline std::string fixed(std::string_view s, std::size_t n) {
    std::string r = cut(s, n);
    r.resize(n, ' ');
    return r;
}

}  // namespace limnex::text
