// Stored results of an earlier run against the run's clock.
#include "hydrology/stored_records.h"

#include <string_view>

#include "shell/shell_io.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"
#include "weather/meteo_dates.h"

namespace limnex::stored {

namespace {
// The second word of a line (its words are separated by blanks or tabs); empty without one.
std::string_view secondWord(std::string_view line) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t pos = 0;
    for (int word = 0; word < 2; ++word) {
        while (pos < line.size() && blank(line[pos])) ++pos;
        const std::size_t begin = pos;
        while (pos < line.size() && !blank(line[pos])) ++pos;
        if (word == 1) return line.substr(begin, pos - begin);
    }
    return {};
}

// The first record of a stored file that is not dated with the time of its step.
struct DateFault {
    int line = 0;  // its line number in the file
    std::string text, expected, found;
};

// What a stored file holds of the records a run needs.
struct Review {
    long long held = 0;  // records found in step, up to the number needed
    std::optional<DateFault> date;
};

Review reviewRecords(Modules& m, int unit, double first, double step, long long needed,
                     long long linesPerRecord) {
    Review review;
    long long lineOfRecord = 0;
    while (review.held < needed) {
        const auto line = io::nextLine(m, unit);
        if (!line) break;
        if (TrimBoth(*line).empty()) continue;
        if (lineOfRecord == 0) {
            const double time = first + static_cast<double>(review.held) * step;
            const std::string expected = TrimRight(io::dayToStr(m, time));
            const std::string_view found = secondWord(*line);
            // A record without a date is left to its reader, which names what is missing.
            if (!found.empty() && found != expected) {
                review.date =
                    DateFault{io::lineNumber(m, unit), *line, expected, std::string(found)};
                return review;
            }
        }
        if (++lineOfRecord == linesPerRecord) {
            lineOfRecord = 0;
            ++review.held;
        }
    }
    return review;
}
}  // namespace

std::optional<Mismatch> periodMismatch(Modules& m, int unit, const StoredFile& file, double first,
                                       double step, long long needed, long long linesPerRecord) {
    const Review review = reviewRecords(m, unit, first, step, needed, linesPerRecord);
    if (const auto& fault = review.date)
        return Mismatch{dateExpectedLine(file.name, fault->expected, fault->found),
                        io::lineOfFile(file.name, fault->line, fault->text),
                        "The file holds another period: run the " + std::string(file.phase) +
                            " again (" + std::string(file.option) + " OnLine or Automatic)"};
    if (review.held < needed)
        return Mismatch{"Error end of simulation period not in file " + file.name,
                        "The run needs " + std::to_string(needed) + " " +
                            std::string(file.records) + ", the file holds " +
                            std::to_string(review.held),
                        file.endAdvice};
    return std::nullopt;
}

std::vector<std::string> automaticReview(Modules& m, int unit, const std::string& file,
                                         int headerLines,
                                         const std::function<std::optional<Mismatch>()>& review) {
    if (!io::openOldFile(m, unit, file)) return {" File " + file + " cannot be read"};
    int lines = 0;
    for (int k = 0; k < headerLines; ++k)
        if (io::nextLine(m, unit)) ++lines;
    std::vector<std::string> why;
    // What start-up leaves until the phase has put its file in place: never a result.
    if (lines == 0) {
        why.push_back(" File " + file + " is empty");
    } else if (const auto mismatch = review()) {
        why.push_back(" " + mismatch->line1);
        why.push_back(" " + mismatch->line2);
    }
    io::close(m, unit);
    return why;
}

}  // namespace limnex::stored
