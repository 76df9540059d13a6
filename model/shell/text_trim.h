#pragma once
// Blank trimming as the model's texts need it: records and words are blank-padded, and
// only blanks count as padding (a tab inside a value is kept).

#include <string>
#include <string_view>

namespace limnex {

inline std::string TrimRight(std::string_view text) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    return std::string(text.substr(0, end));
}

inline std::string TrimBoth(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && text[begin] == ' ') ++begin;
    return TrimRight(text.substr(begin));
}

}  // namespace limnex
