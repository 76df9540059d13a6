#pragma once
// Readable names of parameterised test cases, so that a case names itself in the test list
// and in a failure: the values of a case written one after the other, with "-" before a digit
// as "m", "." between digits as "p" and every other run of characters a test name cannot
// hold as one "_" (ParamName(-7.3, "to", 12) is "m7p3_to_12").

#include <cctype>
#include <sstream>
#include <string>

inline std::string ParamNameOfText(const std::string& aText) {
    std::string name;
    bool gap = false;
    for (std::size_t i = 0; i < aText.size(); ++i) {
        const auto ch = static_cast<unsigned char>(aText[i]);
        const bool digitNext = i + 1 < aText.size() && std::isdigit(aText[i + 1]);
        const bool digitBefore = i > 0 && std::isdigit(static_cast<unsigned char>(aText[i - 1]));
        char kept = 0;
        if (std::isalnum(ch))
            kept = static_cast<char>(ch);
        else if (ch == '-' && digitNext)
            kept = 'm';
        else if (ch == '.' && digitNext && digitBefore)
            kept = 'p';
        if (kept == 0) {
            gap = true;
            continue;
        }
        if (gap && !name.empty() && kept != 'p') name += '_';
        gap = false;
        name += kept;
    }
    return name.empty() ? std::string("Empty") : name;
}

template <class... TParts>
std::string ParamName(const TParts&... aParts) {
    std::ostringstream text;
    ((text << aParts << ' '), ...);
    return ParamNameOfText(text.str());
}
