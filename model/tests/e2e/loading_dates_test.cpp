// The dates of the discharge and greenhouse loading files against the model's clock, through
// real runs of the greenhouse example: record k of a file belongs to shell step k and carries
// the hour at which that step ends. Records before the start time are passed over; a file
// whose records do not follow the steps (a gap, a repeat, a record out of order, another year)
// ends the run before its first phase, naming the file, the line, the date expected and the
// date found.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_run.h"

namespace limnex::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDischarge = "Westland_C.s2l";  // 2 comment lines, then 744 records
constexpr const char* kLoading = "greenhouse.q2l";    // 4 comment lines, then 744 records

struct ExampleCopy : RunFolder {
    ExampleCopy() {
        for (const char* name : {"greenhouse.lmx", "Westland.met", kDischarge, kLoading})
            write(name, example(name));
    }
    // Hands the data records of a file (its lines after the leading comment lines) to edit.
    void editRecords(const std::string& file,
                     const std::function<void(std::vector<std::string>&)>& edit) const {
        std::istringstream in(read(file));
        std::string head, line;
        std::vector<std::string> records;
        while (std::getline(in, line)) {
            if (records.empty() && !line.empty() && line[0] == '*')
                head += line + "\n";
            else
                records.push_back(line);
        }
        edit(records);
        for (const auto& record : records) head += record + "\n";
        write(file, head);
    }
    void setInput(const std::string& keyword, const std::string& value) const {
        write("greenhouse.lmx", withRecord(read("greenhouse.lmx"), keyword, value));
    }
};

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// ---- Refused files --------------------------------------------------------------------------

struct DateCase {
    const char* name;
    std::function<void(const ExampleCopy&)> change;
    const char* file;
    const char* line1;
    int line;  // the line named in the message, 0: none
    const char* line3;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr const char* kEveryHour =
    "The file must hold one record per hour, in order, without gaps or repeats";
constexpr const char* kEveryDay =
    "The file must hold one record per day, in order, without gaps or repeats";

// Daily steps: the run's input and its files, one record a day (the example's records of
// midnight, 02-Jan-2000-00h00 to 01-Feb-2000-00h00).
void daily(const ExampleCopy& f) {
    f.setInput("OptInp", "Daily");
    for (const char* file : {kDischarge, kLoading})
        f.editRecords(file, [](auto& r) {
            std::vector<std::string> days;
            for (std::size_t k = 23; k < r.size(); k += 24) days.push_back(r[k]);
            r = days;
        });
}

// Every year 2000 of the file's dates becomes 1995.
std::function<void(const ExampleCopy&)> in1995(const char* file) {
    return [file](const ExampleCopy& f) {
        std::string text = f.read(file);
        replaceAll(text, "-2000-", "-1995-");
        f.write(file, text);
    };
}

const DateCase kDateCases[] = {
    // Every date five years early: all records lie before the period.
    {"DischargeIn1995", in1995(kDischarge), kDischarge,
     "Date expected in file Westland_C.s2l is 01-Jan-2000-01h00; date found is "
     "01-Feb-1995-00h00",
     746, "The file ends before the simulated period begins"},
    {"LoadingIn1995", in1995(kLoading), kLoading,
     "Date expected in file greenhouse.q2l is 01-Jan-2000-01h00; date found is "
     "01-Feb-1995-00h00",
     748, "The file ends before the simulated period begins"},
    // Record 100 (05-Jan-2000-04h00) twice: the copy stands where hour 101 is expected.
    {"RepeatedHour",
     [](const ExampleCopy& f) {
         f.editRecords(kLoading, [](auto& r) { r.insert(r.begin() + 100, r[99]); });
     },
     kLoading,
     "Date expected in file greenhouse.q2l is 05-Jan-2000-05h00; date found is "
     "05-Jan-2000-04h00",
     105, kEveryHour},
    // Record 200 (09-Jan-2000-08h00) left out.
    {"Gap",
     [](const ExampleCopy& f) {
         f.editRecords(kDischarge, [](auto& r) { r.erase(r.begin() + 199); });
     },
     kDischarge,
     "Date expected in file Westland_C.s2l is 09-Jan-2000-08h00; date found is "
     "09-Jan-2000-09h00",
     202, kEveryHour},
    // Records 300 and 301 (13-Jan-2000-12h00 and 13h00) swapped.
    {"OutOfOrder",
     [](const ExampleCopy& f) {
         f.editRecords(kLoading, [](auto& r) { std::swap(r[299], r[300]); });
     },
     kLoading,
     "Date expected in file greenhouse.q2l is 13-Jan-2000-12h00; date found is "
     "13-Jan-2000-13h00",
     304, kEveryHour},
    // The file begins a day late: its first record is that of hour 25.
    {"StartsAfterTheStartTime",
     [](const ExampleCopy& f) {
         f.editRecords(kDischarge, [](auto& r) { r.erase(r.begin(), r.begin() + 24); });
     },
     kDischarge,
     "Date expected in file Westland_C.s2l is 01-Jan-2000-01h00; date found is "
     "02-Jan-2000-01h00",
     3, kEveryHour},
    // The second record half an hour early.
    {"HalfHourOff",
     [](const ExampleCopy& f) {
         f.editRecords(kLoading,
                       [](auto& r) { replaceAll(r[1], "01-Jan-2000-02h00", "01-Jan-2000-01h30"); });
     },
     kLoading,
     "Date expected in file greenhouse.q2l is 01-Jan-2000-02h00; date found is "
     "01-Jan-2000-01h30",
     0, kEveryHour},
    // Daily steps on the example's hourly files: the first record after the start is an hour
    // after it, where the end of the first day is expected.
    {"DailyStepsOnHourlyRecords", [](const ExampleCopy& f) { f.setInput("OptInp", "Daily"); },
     kDischarge,
     "Date expected in file Westland_C.s2l is 02-Jan-2000-00h00; date found is "
     "01-Jan-2000-01h00",
     3, kEveryDay},
    // Daily records with the day that ends at midnight of 11 January left out.
    {"DailyGap",
     [](const ExampleCopy& f) {
         daily(f);
         f.editRecords(kLoading, [](auto& r) { r.erase(r.begin() + 9); });
     },
     kLoading,
     "Date expected in file greenhouse.q2l is 11-Jan-2000-00h00; date found is "
     "12-Jan-2000-00h00",
     14, kEveryDay},
    // With the start on 15 January the files must still reach the end time: the records of
    // the run are counted from that day on.
    {"LateStartEndsBeforeTheEndTime",
     [](const ExampleCopy& f) {
         f.setInput("TimStart", "15-Jan-2000");
         f.editRecords(kLoading, [](auto& r) { r.resize(20 * 24); });
     },
     kLoading, "Error end of simulation period not in file greenhouse.q2l", 0, ""},
};

class LoadingDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(LoadingDates, RefuseTheRunBeforeItsFirstPhase) {
    const DateCase& c = GetParam();
    ExampleCopy folder;
    c.change(folder);
    const RunResult result = folder.run({"greenhouse.lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_FALSE(folder.exists("limnex.ok"));
    const auto err = folder.lines("greenhouse.ERR");
    ASSERT_GE(err.size(), 2u) << result.output;
    EXPECT_EQ(err[0], c.line1);
    if (c.line > 0)
        EXPECT_EQ(err[1], "Line " + std::to_string(c.line) + " of file " + c.file + ": " +
                              trimmed(folder.lines(c.file).at(c.line - 1)));
    if (std::string(c.line3).empty()) {
        EXPECT_EQ(err[1],
                  "The run reads one record per step: it needs 408 records from its start, the "
                  "file holds 144");
    } else {
        ASSERT_EQ(err.size(), 3u);
        EXPECT_EQ(err[2], c.line3);
    }
    // No phase has begun.
    EXPECT_EQ(result.output.find("Hydrology simulated"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingDates, ::testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Records after the end time belong to no step: a gap right after the period is not looked at.
TEST(LoadingDatesAfterTheEnd, RecordsBeyondTheEndTimeAreNotChecked) {
    ExampleCopy folder;
    folder.setInput("TimEnd", "10-Jan-2000");
    // The end day counts whole: 240 steps from 1 January to the end of 10 January; record 241
    // (11-Jan-2000-01h00) left out.
    for (const char* file : {kDischarge, kLoading})
        folder.editRecords(file, [](auto& r) { r.erase(r.begin() + 240); });
    const RunResult result = folder.run({"greenhouse.lmx"});
    EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
}

// ---- A weir course under daily input ----------------------------------------------------------

// Daily input steps the water flow a day at a time, whatever TimStpHyd holds; in such a step the
// weir drains the reach below its crest. The example with daily files is refused after its
// files have been checked and before its first phase, with the reason, not with advice to
// shorten a step that no input shortens.
TEST(DailyWeirCourse, IsRefusedBeforeItsFirstPhase) {
    for (const char* timStpHyd : {"600", "0.1"}) {
        ExampleCopy folder;
        daily(folder);
        std::string input = folder.read("greenhouse.lmx");
        replaceAll(input, "60               TimStpHyd", std::string(timStpHyd) + " TimStpHyd");
        folder.write("greenhouse.lmx", input);
        const RunResult result = folder.run({"greenhouse.lmx"});
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_FALSE(folder.exists("limnex.ok"));
        EXPECT_EQ(folder.lines("greenhouse.ERR"),
                  (std::vector<std::string>{
                      "A weir course (CallingProgram SORAM, OptWaterSystemType WaterCourse, "
                      "OptFloWat Variable) cannot be used with OptInp Daily",
                      "Daily input fixes the hydrology step at a day (TimStpHyd applies to hourly "
                      "input only): in such a step the outflow over the crest empties the reach "
                      "below the crest",
                      "Use OptInp Hourly with hourly discharge and loading files"}))
            << timStpHyd << "\n"
            << result.output;
        EXPECT_EQ(result.output.find("Hydrology simulated"), std::string::npos) << result.output;
    }
}

// Under constant flow no weir is stepped: the example with daily files runs through.
TEST(DailyWeirCourse, ConstantFlowOfTheSameCourseRunsThrough) {
    ExampleCopy folder;
    daily(folder);
    folder.setInput("OptFloWat", "Constant");
    const RunResult result = folder.run({"greenhouse.lmx"});
    EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
}

// ---- A start after the files' first day ------------------------------------------------------

// The file without the lines that name the day of the run or its duration.
std::string withoutRunClock(const std::string& text) {
    std::istringstream in(text);
    std::string result;
    for (std::string line; std::getline(in, line);)
        if (line.find("generated on") == std::string::npos &&
            line.find("run time") == std::string::npos &&
            line.find("Working directory") == std::string::npos)
            result += line + "\n";
    return result;
}

const char* const kResults[] = {"greenhouse.out", "greenhouse.sum", "greenhouse_1.xpo",
                                "greenhouse.WRN"};

std::vector<std::string> resultsOf(const ExampleCopy& folder) {
    const RunResult result = folder.run({"greenhouse.lmx"});
    EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
    std::vector<std::string> results;
    for (const char* name : kResults) results.push_back(withoutRunClock(folder.read(name)));
    return results;
}

// Starting on 15 January with the example's files, which begin on 1 January, uses the records
// of 15 January on: the results are those of the same run on files that begin on 15 January.
TEST(LoadingDatesLateStart, UsesTheRecordsOfTheStartDay) {
    ExampleCopy late;
    late.setInput("TimStart", "15-Jan-2000");
    const auto fromFirstJanuary = resultsOf(late);

    ExampleCopy cut;
    cut.setInput("TimStart", "15-Jan-2000");
    for (const char* file : {kDischarge, kLoading})
        cut.editRecords(file, [](auto& r) { r.erase(r.begin(), r.begin() + 14 * 24); });
    const auto fromFifteenth = resultsOf(cut);
    for (std::size_t k = 0; k < fromFifteenth.size(); ++k)
        EXPECT_EQ(fromFirstJanuary[k], fromFifteenth[k]) << kResults[k];

    // The comparison can tell the records apart: the first 17 days of records, dated as if they
    // were those of 15 January on, give other results.
    ExampleCopy relabelled;
    relabelled.setInput("TimStart", "15-Jan-2000");
    for (const char* file : {kDischarge, kLoading}) {
        const std::vector<std::string> later = [&] {
            std::vector<std::string> r;
            cut.editRecords(file, [&](auto& records) { r = records; });
            return r;
        }();
        relabelled.editRecords(file, [&](auto& r) {
            r.resize(later.size());
            // Each early record takes the time and date fields of the record 14 days later.
            for (std::size_t k = 0; k < r.size(); ++k) {
                std::istringstream early(r[k]), dated(later[k]);
                std::string time, date, earlyTime, earlyDate, rest;
                dated >> time >> date;
                early >> earlyTime >> earlyDate;
                std::getline(early, rest);
                r[k] = "  " + time + "  " + date + rest;
            }
        });
    }
    const auto relabelledResults = resultsOf(relabelled);
    EXPECT_NE(relabelledResults[1], fromFifteenth[1]) << "the summaries should differ";
}

}  // namespace
}  // namespace limnex::e2e
