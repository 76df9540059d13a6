// The stored hydrology and temperature files of an earlier run (<run id>.hyd, <run id>.tem)
// against the clock of the run that would replay them, through real runs of the greenhouse
// example. With OptHyd and OptTem Automatic a rerun in the same folder reuses a stored file
// only when it holds the rerun's period step by step, and otherwise computes the phase again
// and says so in its log: its results are those of a fresh run of the same input. OffLine
// refuses a stored file of another period, naming the file, the line and both dates.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e_run.h"

namespace limnex::e2e {
namespace {

namespace fs = std::filesystem;

struct ExampleCopy : RunFolder {
    explicit ExampleCopy(const std::vector<std::pair<const char*, const char*>>& records = {}) {
        for (const char* name : {"Westland.met", "Westland_C.s2l", "greenhouse.q2l"})
            write(name, example(name));
        std::string input = example("greenhouse.lmx");
        input = withRecord(withRecord(input, "OptHyd", "Automatic"), "OptTem", "Automatic");
        write("greenhouse.lmx", input);
        set(records);
    }
    void set(const std::vector<std::pair<const char*, const char*>>& records) const {
        std::string input = read("greenhouse.lmx");
        for (const auto& [keyword, value] : records) input = withRecord(input, keyword, value);
        write("greenhouse.lmx", input);
    }
    RunResult runToEnd() const {
        const RunResult result = run({"greenhouse.lmx"});
        EXPECT_TRUE(exists("limnex.ok")) << result.output << read("greenhouse.ERR");
        return result;
    }
};

// The run's results, without the lines that name the day of the run, its duration or its
// folder.
const char* const kResults[] = {"greenhouse.out", "greenhouse.sum", "greenhouse_1.xpo",
                                "greenhouse.WRN"};

std::vector<std::string> resultsOf(const ExampleCopy& folder) {
    std::vector<std::string> results;
    for (const char* name : kResults) {
        std::istringstream in(withoutRunClock(folder.read(name)));
        std::string text;
        for (std::string line; std::getline(in, line);)
            if (line.find("Working directory") == std::string::npos) text += line + "\n";
        results.push_back(text);
    }
    return results;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// The file without its line n (from 1).
std::function<void(const ExampleCopy&)> withoutLine(const char* file, int n) {
    return [file, n](const ExampleCopy& f) {
        std::istringstream in(f.read(file));
        std::string text, line;
        for (int k = 1; std::getline(in, line); ++k)
            if (k != n) text += line + "\n";
        f.write(file, text);
    };
}

// The file with its line n (from 1) changed by edit.
std::function<void(const ExampleCopy&)> changeLine(const char* file, int n,
                                                   std::function<std::string(std::string)> edit) {
    return [file, n, edit](const ExampleCopy& f) {
        std::istringstream in(f.read(file));
        std::string text, line;
        for (int k = 1; std::getline(in, line); ++k) text += (k == n ? edit(line) : line) + "\n";
        f.write(file, text);
    };
}

// Word w (from 1) of a line replaced, the other words and their blanks kept.
std::function<std::string(std::string)> withWord(int w, std::string replacement) {
    return [w, replacement](std::string line) {
        std::size_t pos = 0;
        for (int k = 1;; ++k) {
            const std::size_t begin = line.find_first_not_of(' ', pos);
            const std::size_t end = line.find(' ', begin);
            if (k == w)
                return line.replace(begin, end == std::string::npos ? end : end - begin,
                                    replacement);
            pos = end;
        }
    };
}

// A line cut after its word w.
std::function<std::string(std::string)> cutAfterWord(int w) {
    return [w](std::string line) {
        std::size_t pos = 0;
        for (int k = 1; k <= w; ++k) pos = line.find(' ', line.find_first_not_of(' ', pos));
        return line.substr(0, pos);
    };
}

std::string blankLine(const std::string&) {
    return "";
}

// ---- Automatic reruns -----------------------------------------------------------------------

using Records = std::vector<std::pair<const char*, const char*>>;

constexpr const char* kHydAgain =
    " File does not hold this run's period - run hydrology again...\n";
constexpr const char* kTemAgain =
    " File does not hold this run's period - run temperature again...\n";
constexpr const char* kHydSkipped = " Hydrology available ...\n File found - hydrology skipped\n";
constexpr const char* kTemSkipped =
    " Temperature available ...\n File found - temperature skipped\n";

struct RerunCase {
    const char* name;
    Records earlier;                               // the input of the earlier run, if any
    std::function<void(const ExampleCopy&)> left;  // what stays of it in the folder
    Records rerun;                                 // the input of the rerun
    std::string hydrologyLog, temperatureLog;      // what the rerun's log says of the files
    bool computedAgain;                            // the stored files are those of a fresh run
};

void PrintTo(const RerunCase& c, std::ostream* os) {
    *os << c.name;
}

class AutomaticRerun : public ::testing::TestWithParam<RerunCase> {};

TEST_P(AutomaticRerun, GivesTheResultsOfAFreshRun) {
    const RerunCase& c = GetParam();
    ExampleCopy fresh(c.rerun);
    fresh.runToEnd();
    const auto expected = resultsOf(fresh);

    ExampleCopy folder(c.earlier);
    folder.runToEnd();
    if (c.left) c.left(folder);
    const std::string hyd = folder.read("greenhouse.hyd"), tem = folder.read("greenhouse.tem");
    fs::remove(folder.path() / "limnex.ok");
    folder.set(c.rerun);
    const RunResult rerun = folder.runToEnd();
    EXPECT_FALSE(folder.exists("greenhouse.ERR"));

    const auto results = resultsOf(folder);
    for (std::size_t k = 0; k < results.size(); ++k)
        EXPECT_EQ(results[k], expected[k]) << kResults[k];
    const std::string log = folder.read("greenhouse.log");
    EXPECT_NE(log.find(c.hydrologyLog), std::string::npos) << log.substr(0, 2500);
    EXPECT_NE(log.find(c.temperatureLog), std::string::npos) << log.substr(0, 2500);
    // Computed again, the stored files are those of the fresh run; reused, they stay.
    EXPECT_EQ(folder.read("greenhouse.hyd"), c.computedAgain ? fresh.read("greenhouse.hyd") : hyd);
    EXPECT_EQ(folder.read("greenhouse.tem"), c.computedAgain ? fresh.read("greenhouse.tem") : tem);
    EXPECT_EQ(rerun.output.find("Hydrology simulated") != std::string::npos, c.computedAgain)
        << rerun.output;
}

INSTANTIATE_TEST_SUITE_P(
    StoredFiles, AutomaticRerun,
    ::testing::Values(
        // The earlier run began on 1 January: its first record is not that of 15 January.
        RerunCase{"LaterStart",
                  {},
                  nullptr,
                  {{"TimStart", "15-Jan-2000"}},
                  " Date expected in file greenhouse.hyd is 15-Jan-2000; date found is "
                  "01-Jan-2000\n Line 3 of file greenhouse.hyd: 0.000 01-Jan-2000 ",
                  " Date expected in file greenhouse.tem is 15-Jan-2000-01h00; date found is "
                  "01-Jan-2000-01h00\n Line 5 of file greenhouse.tem: 0.042 01-Jan-2000-01h00 ",
                  true},
        // The earlier run ended on 20 January: 20 days of records, the rerun needs 31.
        RerunCase{"LongerPeriod",
                  {{"TimEnd", "20-Jan-2000"}},
                  nullptr,
                  {{"TimEnd", "31-Jan-2000"}},
                  std::string(" Error end of simulation period not in file greenhouse.hyd\n"
                              " The run needs 745 records (the start and one per step), the "
                              "file holds 481\n") +
                      kHydAgain,
                  std::string(" Error end of simulation period not in file greenhouse.tem\n"
                              " The run needs 744 hourly records, the file holds 480\n") +
                      kTemAgain,
                  true},
        // What a run killed during its start-up leaves: the .hyd emptied, the .tem of the
        // complete run before it still in place (and reused).
        RerunCase{"EmptyHydrologyFile",
                  {},
                  [](const ExampleCopy& f) { f.write("greenhouse.hyd", ""); },
                  {},
                  std::string(" File greenhouse.hyd is empty\n") + kHydAgain,
                  kTemSkipped,
                  true},
        // A .hyd that is not a regular file (here a link to a device) cannot be read: the
        // hydrology is computed again and its file takes the place of the link.
        RerunCase{"HydrologyFileThatCannotBeRead",
                  {},
                  [](const ExampleCopy& f) {
                      fs::remove(f.path() / "greenhouse.hyd");
                      fs::create_symlink("/dev/null", f.path() / "greenhouse.hyd");
                  },
                  {},
                  std::string(" File greenhouse.hyd cannot be read\n") + kHydAgain,
                  kTemSkipped,
                  true},
        // The earlier run went on to 31 January: its files hold the 20 days of the rerun, step
        // by step, and are reused as they are.
        RerunCase{"ShorterPeriod",
                  {},
                  nullptr,
                  {{"TimEnd", "20-Jan-2000"}},
                  kHydSkipped,
                  kTemSkipped,
                  false},
        // The same with the records of the hour after the 20 days left out (lines 484 and
        // 485): the rerun does not read them.
        RerunCase{"ShorterPeriodWithAGapAfterIt",
                  {},
                  [](const ExampleCopy& f) {
                      withoutLine("greenhouse.hyd", 484)(f);
                      withoutLine("greenhouse.tem", 485)(f);
                  },
                  {{"TimEnd", "20-Jan-2000"}},
                  kHydSkipped,
                  kTemSkipped,
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// The temperature is computed again on its own when only its file holds another period.
TEST(AutomaticRerunTemperature, ATemperatureFileOfOtherHoursIsComputedAgain) {
    ExampleCopy fresh;
    fresh.runToEnd();
    const auto expected = resultsOf(fresh);

    ExampleCopy folder;
    folder.runToEnd();
    const std::string hyd = folder.read("greenhouse.hyd");
    // Record 100 (05-Jan-2000-04h00, line 104) left out: from there on every record is an
    // hour late.
    withoutLine("greenhouse.tem", 104)(folder);
    fs::remove(folder.path() / "limnex.ok");
    const RunResult rerun = folder.runToEnd();
    EXPECT_EQ(resultsOf(folder), expected);
    const std::string log = folder.read("greenhouse.log");
    EXPECT_NE(log.find(kHydSkipped), std::string::npos) << log.substr(0, 2500);
    EXPECT_NE(log.find(" Date expected in file greenhouse.tem is 05-Jan-2000-04h00; date found "
                       "is 05-Jan-2000-05h00\n Line 104 of file greenhouse.tem: 4.208 "
                       "05-Jan-2000-05h00 "),
              std::string::npos)
        << log.substr(0, 2500);
    EXPECT_NE(log.find(kTemAgain), std::string::npos);
    EXPECT_EQ(folder.read("greenhouse.hyd"), hyd);
    EXPECT_EQ(folder.read("greenhouse.tem"), fresh.read("greenhouse.tem"));
    EXPECT_EQ(rerun.output.find("Hydrology simulated"), std::string::npos) << rerun.output;
    EXPECT_NE(rerun.output.find("Temperature simulated"), std::string::npos) << rerun.output;
}

// A damaged stored file (a blank line, a record cut short, a value that is not a number or is
// out of its range) is computed again under Automatic, and the log says why: the run gives
// the results of a fresh run, and the damaged file is replaced; the other one is reused.
struct DamagedCase {
    const char* name;
    const char* file;  // the damaged file; the other is reused
    std::function<void(const ExampleCopy&)> damage;
    std::string why;  // what the log says of it
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class AutomaticDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(AutomaticDamaged, IsComputedAgain) {
    const DamagedCase& c = GetParam();
    const bool hydrology = std::string(c.file) == "greenhouse.hyd";
    const char* other = hydrology ? "greenhouse.tem" : "greenhouse.hyd";
    ExampleCopy fresh;
    fresh.runToEnd();

    ExampleCopy folder;
    folder.runToEnd();
    c.damage(folder);
    fs::remove(folder.path() / "limnex.ok");
    const std::string kept = folder.read(other);
    const RunResult rerun = folder.runToEnd();
    EXPECT_FALSE(folder.exists("greenhouse.ERR"));
    EXPECT_EQ(resultsOf(folder), resultsOf(fresh));
    const std::string log = folder.read("greenhouse.log");
    const std::string again = std::string(" File is damaged - run ") +
                              (hydrology ? "hydrology" : "temperature") + " again...\n";
    const auto why = log.find(c.why);
    EXPECT_NE(why, std::string::npos) << log.substr(0, 2500);
    // Said right after the record's line.
    const auto lineEnd = log.find('\n', log.find(" Line ", why));
    EXPECT_EQ(log.compare(lineEnd + 1, again.size(), again), 0) << log.substr(why, 500);
    EXPECT_NE(log.find(hydrology ? kTemSkipped : kHydSkipped), std::string::npos);
    EXPECT_EQ(folder.read(c.file), fresh.read(c.file));
    EXPECT_EQ(folder.read(other), kept);
    EXPECT_NE(rerun.output.find(hydrology ? "Hydrology simulated" : "Temperature simulated"),
              std::string::npos)
        << rerun.output;
}

INSTANTIATE_TEST_SUITE_P(
    StoredFiles, AutomaticDamaged,
    ::testing::Values(
        // Line 10: the record of 01-Jan-2000-06h00.
        DamagedCase{"BlankLineInTheTemperatureFile", "greenhouse.tem",
                    changeLine("greenhouse.tem", 10, blankLine),
                    " Error while reading file greenhouse.tem, record of 01-Jan-2000-06h00: a "
                    "blank line\n Line 10 of file greenhouse.tem\n"},
        DamagedCase{"TemperatureThatIsNotANumber", "greenhouse.tem",
                    changeLine("greenhouse.tem", 10, withWord(3, "275.8x")),
                    " Error while reading file greenhouse.tem, record of 01-Jan-2000-06h00: the "
                    "water temperature is not a number: 275.8x\n Line 10 of file greenhouse.tem: "
                    "0.250 01-Jan-2000-06h00"},
        DamagedCase{"TemperatureRecordCutShort", "greenhouse.tem",
                    changeLine("greenhouse.tem", 10, cutAfterWord(2)),
                    " Error while reading file greenhouse.tem, record of 01-Jan-2000-06h00: it "
                    "holds 2 words; expected are at least the time, the date and the water "
                    "temperature\n Line 10 of file greenhouse.tem: 0.250 01-Jan-2000-06h00\n"},
        // Line 9: the record of 01-Jan-2000-06h00.
        DamagedCase{"HydrologyRecordCutShort", "greenhouse.hyd",
                    changeLine("greenhouse.hyd", 9, cutAfterWord(4)),
                    " Error while reading file greenhouse.hyd, record of 01-Jan-2000-06h00: it "
                    "holds 2 of its 3 values\n Line 9 of file greenhouse.hyd: 0.250 "
                    "01-Jan-2000-06h00"},
        DamagedCase{"HydrologyValueThatIsNotANumber", "greenhouse.hyd",
                    changeLine("greenhouse.hyd", 9, withWord(4, "0.1z9E-01")),
                    " Error while reading file greenhouse.hyd, record of 01-Jan-2000-06h00: value "
                    "2 is not a number: 0.1z9E-01\n Line 9 of file greenhouse.hyd: 0.250 "
                    "01-Jan-2000-06h00"},
        DamagedCase{"HydrologyDepthOutOfItsRange", "greenhouse.hyd",
                    changeLine("greenhouse.hyd", 9, withWord(5, "-0.2E+00")),
                    " Error while reading file greenhouse.hyd, record of 01-Jan-2000-06h00: Water "
                    "depth must be 0 to 1000 (m); it is -0.20000\n Line 9 of file greenhouse.hyd: "
                    "0.250 01-Jan-2000-06h00"},
        DamagedCase{"BlankLineInTheHydrologyFile", "greenhouse.hyd",
                    changeLine("greenhouse.hyd", 9, blankLine),
                    " Error while reading file greenhouse.hyd, record of 01-Jan-2000-06h00: a "
                    "blank line\n Line 9 of file greenhouse.hyd\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A FIFO in the place of a stored file holds no result and is never opened, which would wait
// for ever: OnLine and Automatic compute the phase again and its file takes the FIFO's place,
// OffLine refuses it at once, naming it.
struct FifoCase {
    const char* name;
    const char* file;
    Records options;
    std::vector<std::string> err;  // empty: the run ends normally
};

void PrintTo(const FifoCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredFifo : public ::testing::TestWithParam<FifoCase> {};

constexpr int kFifoRunLimitSeconds = 60;

TEST_P(StoredFifo, NeverBlocksTheRun) {
    const FifoCase& c = GetParam();
    ExampleCopy fresh;
    fresh.runToEnd();
    ExampleCopy folder;
    folder.runToEnd();
    fs::remove(folder.path() / "limnex.ok");
    fs::remove(folder.path() / c.file);
    ASSERT_EQ(::mkfifo((folder.path() / c.file).c_str(), 0600), 0);
    folder.set(c.options);
    // A run that waits on the FIFO is killed at the limit, well before the run's own time
    // would be up many times over.
    const RunResult result = folder.run({"greenhouse.lmx"}, kFifoRunLimitSeconds);
    ASSERT_EQ(result.exitStatus, 0) << "killed: the run waited on the FIFO";
    // The test opens nothing but regular files: the FIFO has no writer, and reading it
    // would wait for ever.
    const fs::file_type left = fs::status(folder.path() / c.file).type();
    if (c.err.empty()) {
        EXPECT_TRUE(folder.exists("limnex.ok")) << result.output;
        ASSERT_EQ(left, fs::file_type::regular) << "the FIFO was left in the file's place";
        EXPECT_EQ(folder.read(c.file), fresh.read(c.file));
        EXPECT_EQ(resultsOf(folder), resultsOf(fresh));
    } else {
        EXPECT_FALSE(folder.exists("limnex.ok"));
        EXPECT_EQ(folder.lines("greenhouse.ERR"), c.err) << result.output;
        EXPECT_EQ(left, fs::file_type::fifo);
    }
}

INSTANTIATE_TEST_SUITE_P(
    StoredFiles, StoredFifo,
    ::testing::Values(
        FifoCase{"AutomaticHydrology", "greenhouse.hyd", {}, {}},
        FifoCase{"AutomaticTemperature", "greenhouse.tem", {}, {}},
        FifoCase{
            "OnLineHydrology", "greenhouse.hyd", {{"OptHyd", "OnLine"}, {"OptTem", "OnLine"}}, {}},
        FifoCase{"OnLineTemperature",
                 "greenhouse.tem",
                 {{"OptHyd", "OffLine"}, {"OptTem", "OnLine"}},
                 {}},
        FifoCase{"OffLineHydrology",
                 "greenhouse.hyd",
                 {{"OptHyd", "OffLine"}, {"OptTem", "OffLine"}},
                 {"Cannot open hydrology file greenhouse.hyd",
                  "Run the hydrology first (OptHyd OnLine or Only)"}},
        FifoCase{"OffLineTemperature",
                 "greenhouse.tem",
                 {{"OptHyd", "OffLine"}, {"OptTem", "OffLine"}},
                 {"No records found in file greenhouse.tem", "Not a regular file (a FIFO)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder in the place of a stored file cannot be read, and the phase cannot put its file
// there either: the run ends before its first phase, saying why, and leaves the folder and
// the other stored file as they were.
struct FolderCase {
    const char* name;
    const char* folder;            // the stored file it takes the place of
    const char* other;             // the other stored file, kept
    std::vector<std::string> log;  // what the log says of the stored files
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class AutomaticFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(AutomaticFolder, EndsTheRunAndKeepsTheFolder) {
    const FolderCase& c = GetParam();
    ExampleCopy folder;
    folder.runToEnd();
    fs::remove(folder.path() / "limnex.ok");
    fs::remove(folder.path() / c.folder);
    // Empty: the end of a run removes an empty stored file that its phase did not fill.
    fs::create_directory(folder.path() / c.folder);
    const std::string other = folder.read(c.other);
    const RunResult result = folder.run({"greenhouse.lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(
        folder.lines("greenhouse.ERR"),
        (std::vector<std::string>{std::string("Cannot create file ") + c.folder, "Is a directory",
                                  "The results of this run are incomplete"}))
        << result.output;
    const std::string log = folder.read("greenhouse.log");
    for (const std::string& part : c.log)
        EXPECT_NE(log.find(part), std::string::npos) << part << log.substr(0, 2500);
    EXPECT_TRUE(fs::is_directory(folder.path() / c.folder));
    EXPECT_TRUE(fs::is_empty(folder.path() / c.folder));
    EXPECT_EQ(folder.read(c.other), other);
    for (const char* phase :
         {"Hydrology simulated", "Temperature simulated", "Mass balance simulated"})
        EXPECT_EQ(result.output.find(phase), std::string::npos) << phase << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    StoredFiles, AutomaticFolder,
    ::testing::Values(
        FolderCase{"Hydrology",
                   "greenhouse.hyd",
                   "greenhouse.tem",
                   {std::string(" File greenhouse.hyd cannot be read\n") + kHydAgain}},
        // The .hyd is settled first, and reused.
        FolderCase{
            "Temperature",
            "greenhouse.tem",
            "greenhouse.hyd",
            {kHydSkipped, std::string(" File greenhouse.tem cannot be read\n") + kTemAgain}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- OffLine refusals -----------------------------------------------------------------------

struct RefusalCase {
    const char* name;
    Records replay;                                  // the input of the run that replays
    std::function<void(const ExampleCopy&)> change;  // of the stored files
    const char* file;
    const char* line1;
    int line;  // the line named in the message
    const char* line3;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr const char* kHydAdvice =
    "The file holds another period: run the hydrology again (OptHyd OnLine or Automatic)";
constexpr const char* kTemAdvice =
    "The file holds another period: run the temperature again (OptTem OnLine or Automatic)";

class OffLineReplay : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(OffLineReplay, RefusesAStoredFileOfAnotherPeriod) {
    const RefusalCase& c = GetParam();
    ExampleCopy folder;
    folder.runToEnd();
    if (c.change) c.change(folder);
    fs::remove(folder.path() / "limnex.ok");
    folder.set(c.replay);
    const std::string stored = folder.read(c.file);
    const RunResult result = folder.run({"greenhouse.lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_FALSE(folder.exists("limnex.ok"));
    const auto err = folder.lines("greenhouse.ERR");
    ASSERT_EQ(err.size(), 3u) << result.output;
    EXPECT_EQ(err[0], c.line1);
    EXPECT_EQ(err[1], "Line " + std::to_string(c.line) + " of file " + c.file + ": " +
                          trimmed(folder.lines(c.file).at(c.line - 1)));
    EXPECT_EQ(err[2], c.line3);
    // A refused file stays as it was.
    EXPECT_EQ(folder.read(c.file), stored);
    EXPECT_EQ(result.output.find("Mass balance simulated"), std::string::npos) << result.output;
}

INSTANTIATE_TEST_SUITE_P(
    StoredFiles, OffLineReplay,
    ::testing::Values(
        RefusalCase{"HydrologyOfAnEarlierStart",
                    {{"OptHyd", "OffLine"}, {"OptTem", "OnLine"}, {"TimStart", "15-Jan-2000"}},
                    nullptr,
                    "greenhouse.hyd",
                    "Date expected in file greenhouse.hyd is 15-Jan-2000; date found is "
                    "01-Jan-2000",
                    3,
                    kHydAdvice},
        // Line 13 holds the record of 01-Jan-2000-10h00, the tenth after the start.
        RefusalCase{"HydrologyWithAGap",
                    {{"OptHyd", "OffLine"}, {"OptTem", "OffLine"}},
                    withoutLine("greenhouse.hyd", 13),
                    "greenhouse.hyd",
                    "Date expected in file greenhouse.hyd is 01-Jan-2000-10h00; date found is "
                    "01-Jan-2000-11h00",
                    13,
                    kHydAdvice},
        RefusalCase{"TemperatureOfAnEarlierStart",
                    {{"OptHyd", "OnLine"}, {"OptTem", "OffLine"}, {"TimStart", "15-Jan-2000"}},
                    nullptr,
                    "greenhouse.tem",
                    "Date expected in file greenhouse.tem is 15-Jan-2000-01h00; date found is "
                    "01-Jan-2000-01h00",
                    5,
                    kTemAdvice},
        // The record of midnight that ends 1 January (line 28) left out.
        RefusalCase{"TemperatureWithAGap",
                    {{"OptHyd", "OffLine"}, {"OptTem", "OffLine"}},
                    withoutLine("greenhouse.tem", 28),
                    "greenhouse.tem",
                    "Date expected in file greenhouse.tem is 02-Jan-2000; date found is "
                    "02-Jan-2000-01h00",
                    28,
                    kTemAdvice},
        // A damaged record: what was expected there, the line, and that the file is damaged.
        RefusalCase{"DamagedTemperature",
                    {{"OptHyd", "OffLine"}, {"OptTem", "OffLine"}},
                    changeLine("greenhouse.tem", 10, withWord(3, "2.758E+02x")),
                    "greenhouse.tem",
                    "Error while reading file greenhouse.tem, record of 01-Jan-2000-06h00: the "
                    "water temperature is not a number: 2.758E+02x",
                    10,
                    "The file is damaged: run the temperature again (OptTem OnLine or "
                    "Automatic)"},
        RefusalCase{"DamagedHydrology",
                    {{"OptHyd", "OffLine"}, {"OptTem", "OnLine"}},
                    changeLine("greenhouse.hyd", 9, cutAfterWord(3)),
                    "greenhouse.hyd",
                    "Error while reading file greenhouse.hyd, record of 01-Jan-2000-06h00: it "
                    "holds 1 of its 3 values",
                    9,
                    "The file is damaged: run the hydrology again (OptHyd OnLine or "
                    "Automatic)"},
        RefusalCase{"HydrologyRecordOfItsTimeAlone",
                    {{"OptHyd", "OffLine"}, {"OptTem", "OnLine"}},
                    changeLine("greenhouse.hyd", 9, cutAfterWord(1)),
                    "greenhouse.hyd",
                    "Error while reading file greenhouse.hyd, record of 01-Jan-2000-06h00: the "
                    "date is missing",
                    9,
                    "The file is damaged: run the hydrology again (OptHyd OnLine or "
                    "Automatic)"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Stored values ---------------------------------------------------------------------------

// A value of a stored record is read whole and checked against its range: the water
// temperature 173.15 to 373.15 K (the air temperatures of the weather file, -100 to 100 C), the
// depth at the weir 0 to 1000 m, the discharges -10000 to 10000 m3.s-1. A value that is not a
// number or lies outside is damage: OffLine refuses the file naming the file, the record, what
// was expected and the line; Automatic computes it again. Both files are changed in the record
// of 01-Jan-2000-06h00: line 10 of the .tem, line 9 of the .hyd.
struct ValueCase {
    const char* name;
    const char* file;
    int word;  // .tem: 3 the temperature; .hyd: 3 the inflow, 5 the depth at the weir
    const char* text;
    std::string damage;  // what the message says of it; empty for a sound value
};

void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name;
}

bool isTemperature(const ValueCase& c) {
    return std::string(c.file) == "greenhouse.tem";
}

int changedLine(const ValueCase& c) {
    return isTemperature(c) ? 10 : 9;
}

void changeValue(const ValueCase& c, const ExampleCopy& folder) {
    changeLine(c.file, changedLine(c), withWord(c.word, c.text))(folder);
}

// "Error while reading file ..., record of ...: <damage>" and the line, as the log or the error
// file gives them (the log with a blank before each).
std::string damageLines(const ValueCase& c, const ExampleCopy& folder, const std::string& lead) {
    return lead + "Error while reading file " + c.file +
           ", record of 01-Jan-2000-06h00: " + c.damage + "\n" + lead + "Line " +
           std::to_string(changedLine(c)) + " of file " + c.file + ": " +
           trimmed(folder.lines(c.file).at(changedLine(c) - 1)) + "\n";
}

const std::string kTemRange = "the water temperature must be 173.15 to 373.15 (K); it is ";
const std::string kDepthRange = "Water depth must be 0 to 1000 (m); it is ";

class StoredValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StoredValue, OffLineRefusesADamagedFile) {
    const ValueCase& c = GetParam();
    ExampleCopy folder;
    folder.runToEnd();
    changeValue(c, folder);
    fs::remove(folder.path() / "limnex.ok");
    folder.set({{"OptHyd", "OffLine"}, {"OptTem", isTemperature(c) ? "OffLine" : "OnLine"}});
    const std::string stored = folder.read(c.file);
    const RunResult result = folder.run({"greenhouse.lmx"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(folder.read(c.file), stored);
    if (c.damage.empty()) {
        EXPECT_TRUE(folder.exists("limnex.ok")) << result.output << folder.read("greenhouse.ERR");
        return;
    }
    EXPECT_FALSE(folder.exists("limnex.ok"));
    EXPECT_EQ(folder.read("greenhouse.ERR"),
              damageLines(c, folder, "") + "The file is damaged: run the " +
                  (isTemperature(c) ? "temperature again (OptTem" : "hydrology again (OptHyd") +
                  " OnLine or Automatic)\n")
        << result.output;
    EXPECT_EQ(result.output.find("Mass balance simulated"), std::string::npos) << result.output;
}

TEST_P(StoredValue, AutomaticComputesADamagedFileAgain) {
    const ValueCase& c = GetParam();
    const bool temperature = isTemperature(c);
    const char* other = temperature ? "greenhouse.hyd" : "greenhouse.tem";
    ExampleCopy folder;
    folder.runToEnd();
    const auto clean = resultsOf(folder);
    const std::string computed = folder.read(c.file), kept = folder.read(other);
    changeValue(c, folder);
    const std::string changed = folder.read(c.file);
    // What the log says of the damaged file, right after its line.
    const std::string why = damageLines(c, folder, " ") + " File is damaged - run " +
                            (temperature ? "temperature" : "hydrology") + " again...\n";
    fs::remove(folder.path() / "limnex.ok");
    const RunResult rerun = folder.runToEnd();
    EXPECT_FALSE(folder.exists("greenhouse.ERR"));
    EXPECT_EQ(folder.read(other), kept);
    const std::string log = folder.read("greenhouse.log");
    if (c.damage.empty()) {
        // A sound file is reused as it is.
        EXPECT_NE(log.find(temperature ? kTemSkipped : kHydSkipped), std::string::npos)
            << log.substr(0, 2500);
        EXPECT_EQ(folder.read(c.file), changed);
        return;
    }
    EXPECT_NE(log.find(why), std::string::npos) << why << log.substr(0, 2500);
    EXPECT_EQ(folder.read(c.file), computed);
    EXPECT_EQ(resultsOf(folder), clean);
    EXPECT_NE(rerun.output.find(temperature ? "Temperature simulated" : "Hydrology simulated"),
              std::string::npos)
        << rerun.output;
}

INSTANTIATE_TEST_SUITE_P(
    StoredFiles, StoredValue,
    ::testing::Values(
        ValueCase{"TemperatureMinus5", "greenhouse.tem", 3, "-5", kTemRange + "-5.0000"},
        ValueCase{"TemperatureMinus500", "greenhouse.tem", 3, "-500", kTemRange + "-500.00"},
        ValueCase{"TemperatureWithADecimalComma", "greenhouse.tem", 3, "274,8898",
                  "the water temperature is not a number: 274,8898"},
        ValueCase{"Temperature1e300", "greenhouse.tem", 3, "1e300", kTemRange + "1e+300"},
        ValueCase{"Temperature5000", "greenhouse.tem", 3, "5000", kTemRange + "5000.0"},
        ValueCase{"TemperatureJustBelow", "greenhouse.tem", 3, "173.1499", kTemRange + "173.1499"},
        ValueCase{"TemperatureJustAbove", "greenhouse.tem", 3, "373.1501", kTemRange + "373.1501"},
        ValueCase{"TemperatureAtTheBottom", "greenhouse.tem", 3, "173.1500", ""},
        ValueCase{"TemperatureAtTheTop", "greenhouse.tem", 3, "373.1500", ""},
        ValueCase{"DepthWithADecimalComma", "greenhouse.hyd", 5, "0,24550E+00",
                  "value 3 is not a number: 0,24550E+00"},
        ValueCase{"DepthRepeated", "greenhouse.hyd", 5, "2*0.2", "value 3 is not a number: 2*0.2"},
        ValueCase{"DepthJustBelow", "greenhouse.hyd", 5, "-0.10000E-04",
                  kDepthRange + "-0.10000E-04"},
        ValueCase{"DepthJustAbove", "greenhouse.hyd", 5, "1000.01", kDepthRange + "1000.01"},
        ValueCase{"InflowJustAbove", "greenhouse.hyd", 3, "0.10001E+05",
                  "Discharge must be -10000 to 10000 (m3.s-1); it is 10001."}),
    [](const auto& info) { return std::string(info.param.name); });

// The pond of Marela writes its depth as value 3 of 6 (the reader takes the first 4): a depth
// below zero there is refused as a depth.
TEST(OffLineReplayMarela, RefusesAPondDepthBelowZero) {
    RunFolder folder;
    const auto fixtures = fs::path(LIMNEX_TEST_DATA) / "hydrology" / "fixtures" / "marela";
    for (const auto& entry : fs::directory_iterator(fixtures))
        fs::copy_file(entry.path(), folder.path() / entry.path().filename());
    folder.run({"pond.lmx"});
    ASSERT_TRUE(folder.exists("limnex.ok"));
    fs::remove(folder.path() / "limnex.ok");
    folder.write("pond.lmx", withRecord(folder.read("pond.lmx"), "OptHyd", "OffLine"));
    // Line 4: the record of 01-Jan-2000-02h00.
    std::istringstream in(folder.read("pond.hyd"));
    std::string text, line;
    for (int k = 1; std::getline(in, line); ++k)
        text += (k == 4 ? withWord(5, "-0.800")(line) : line) + "\n";
    folder.write("pond.hyd", text);
    const RunResult result = folder.run({"pond.lmx"});
    EXPECT_FALSE(folder.exists("limnex.ok"));
    const auto err = folder.lines("pond.ERR");
    ASSERT_EQ(err.size(), 3u) << result.output;
    EXPECT_EQ(err[0],
              "Error while reading file pond.hyd, record of 01-Jan-2000-02h00: Water depth must be "
              "0 to 1000 (m); it is -0.80000");
    EXPECT_EQ(err[1].rfind("Line 4 of file pond.hyd: 0.083 01-Jan-2000-02h00     0.000", 0), 0u)
        << err[1];
    EXPECT_EQ(err[2], "The file is damaged: run the hydrology again (OptHyd OnLine or Automatic)");
}

}  // namespace
}  // namespace limnex::e2e
