// Stored results of an earlier run against the run's clock.
#include "hydrology/stored_records.h"

#include <cmath>
#include <string_view>

#include "shell/fortran_read.h"
#include "shell/shell_io.h"
#include "shell/sishell.h"
#include "shell/text_trim.h"
#include "weather/meteo_dates.h"

namespace limnex::stored {

namespace {
bool blank(char c) {
    return c == ' ' || c == '\t';
}

// The first record of a stored file that is not dated with the time of its step, or that is
// damaged.
struct RecordFault {
    int line = 0;  // its line number in the file
    std::string text, expected;
    std::string found;   // the date found, when out of step
    std::string damage;  // what is wrong with it, when damaged
};

// What a stored file holds of the records a run needs.
struct Review {
    long long held = 0;  // records found in step and sound, up to the number needed
    std::optional<RecordFault> fault;
};

Review reviewRecords(Modules& m, int unit, double first, double step, long long needed,
                     long long linesPerRecord, const RecordCheck& check) {
    Review review;
    long long lineOfRecord = 0;
    RecordFault record;
    while (review.held < needed) {
        const auto line = io::nextLine(m, unit);
        if (!line) break;
        const int lineNumber = io::lineNumber(m, unit);
        if (lineOfRecord == 0) {
            const double time = first + static_cast<double>(review.held) * step;
            record = RecordFault{lineNumber, *line, TrimRight(io::dayToStr(m, time)), {}, {}};
        } else {
            record.text += ' ';
            record.text += *line;
        }
        // The model never writes a blank line: one within the records is damage.
        if (TrimBoth(*line).empty()) {
            review.fault = RecordFault{lineNumber, {}, record.expected, {}, "a blank line"};
            return review;
        }
        if (lineOfRecord == 0) {
            const auto found = words(*line);
            // A record without a date is left to the check, which names what is missing.
            if (found.size() >= 2 && found[1] != record.expected) {
                record.found = std::string(found[1]);
                review.fault = record;
                return review;
            }
        }
        if (++lineOfRecord < linesPerRecord) continue;
        lineOfRecord = 0;
        if (auto damage = check(record.text)) {
            record.damage = std::move(*damage);
            review.fault = record;
            return review;
        }
        ++review.held;
    }
    return review;
}
}  // namespace

std::optional<Mismatch> periodMismatch(Modules& m, int unit, const StoredFile& file, double first,
                                       double step, long long needed, long long linesPerRecord,
                                       const RecordCheck& check) {
    const Review review = reviewRecords(m, unit, first, step, needed, linesPerRecord, check);
    const std::string again = " again (" + std::string(file.option) + " OnLine or Automatic)";
    if (const auto& fault = review.fault; fault && !fault->damage.empty())
        return Mismatch{"Error while reading file " + file.name + ", record of " + fault->expected +
                            ": " + fault->damage,
                        io::lineOfFile(file.name, fault->line, fault->text),
                        "The file is damaged: run the " + std::string(file.phase) + again,
                        StoredFault::Damaged};
    if (const auto& fault = review.fault)
        return Mismatch{
            dateExpectedLine(file.name, fault->expected, fault->found),
            io::lineOfFile(file.name, fault->line, fault->text),
            "The file holds another period: run the " + std::string(file.phase) + again};
    if (review.held < needed)
        return Mismatch{"Error end of simulation period not in file " + file.name,
                        "The run needs " + std::to_string(needed) + " " +
                            std::string(file.records) + ", the file holds " +
                            std::to_string(review.held),
                        file.endAdvice};
    return std::nullopt;
}

Verdict automaticReview(Modules& m, int unit, const std::string& file, int headerLines,
                        const std::function<std::optional<Mismatch>()>& review) {
    if (!io::openOldFile(m, unit, file)) return {{" File " + file + " cannot be read"}};
    int lines = 0;
    for (int k = 0; k < headerLines; ++k)
        if (io::nextLine(m, unit)) ++lines;
    Verdict verdict;
    // What start-up leaves until the phase has put its file in place: never a result.
    if (lines == 0) {
        verdict.why.push_back(" File " + file + " is empty");
    } else if (const auto mismatch = review()) {
        verdict.why.push_back(" " + mismatch->line1);
        verdict.why.push_back(" " + mismatch->line2);
        verdict.fault = mismatch->fault;
    }
    io::close(m, unit);
    return verdict;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> found;
    for (std::size_t pos = 0; pos < line.size();) {
        if (blank(line[pos])) {
            ++pos;
            continue;
        }
        const std::size_t begin = pos;
        while (pos < line.size() && !blank(line[pos])) ++pos;
        found.push_back(line.substr(begin, pos - begin));
    }
    return found;
}

bool wholeNumber(std::string_view word, double& value) {
    ListReader reader(word, true);
    double v = 0.0;
    if (reader.Read(v) != ReadStatus::Ok || !std::isfinite(v)) return false;
    double more = 0.0;
    if (reader.Read(more) != ReadStatus::EndOfRecord) return false;
    value = v;
    return true;
}

}  // namespace limnex::stored
