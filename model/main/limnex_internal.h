#pragma once
// Small helpers shared by the main program's source files.

#include <string>

namespace limnex::mainprog {

// Codes of the run options as the option readers return them.
inline constexpr int kOnLine = 1;
inline constexpr int kOnly = 4;
inline constexpr int kHourly = 1;
inline constexpr int kDaily = 2;
inline constexpr int kVariableFlow = 2;
inline constexpr int kLoaKorva = 2;
inline constexpr int kLoaMacro = 3;
inline constexpr int kLoaPrzm = 4;
inline constexpr int kLoaSoram = 5;
inline constexpr int kSoilless = 1;
inline constexpr double kHour = 1.0 / 24.0;

inline std::string trimmedRight(const std::string& text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

inline std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace limnex::mainprog
