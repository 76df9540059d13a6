// Damaged loading files: truncated, with bytes replaced by binary or letters, with very long
// lines. Every case must end either normally or with a reported error in the .ERR file: never
// with a crash, another exception or a hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "tests/loadings/loadings_harness.h"

namespace limnex::test {
namespace {

// The damaged copies of a file: cut at points spread over it, bytes replaced, long lines.
std::vector<std::string> damaged(const std::string& text, unsigned seed) {
    // Gives 54 cases: 12 cuts, 40 copies with replaced bytes and 2 with a long line. The text may
    // not be empty, since size() - 1 would wrap round and the positions drawn would fall outside
    // the copy.
    std::vector<std::string> cases;
    // A fixed seed repeats the same cases with one standard library. The distribution's algorithm
    // is left to the implementation, so another library may damage other bytes.
    std::mt19937 random(seed);
    // Cuts at k thirteenths, so the full text is never among them: 1300 bytes give lengths 100,
    // 200 up to 1200.
    for (int k = 1; k <= 12; ++k) cases.push_back(text.substr(0, text.size() * k / 13));
    // The zero byte needs the count constructor, because a plain "\0" literal would convert to an
    // empty string and delete a byte instead of replacing it.
    const std::string replacements[] = {
        std::string(1, '\0'), "\xff", "\x01", "x", ",", "/", "*", "-", "9", " ", "\n"};
    for (int k = 0; k < 40; ++k) {
        std::string copy = text;
        std::uniform_int_distribution<std::size_t> at(0, copy.size() - 1);
        // One, two or three replacements in turn, as k % 3 runs over 0, 1 and 2. Each puts one
        // byte in the place of one, so the length stays the same and the range of positions
        // remains valid.
        for (int n = 0; n <= k % 3; ++n)
            copy.replace(at(random), 1, replacements[random() % std::size(replacements)]);
        cases.push_back(copy);
    }
    // Start of the line after the middle of the text. Without a newline in the second half, find
    // gives npos, the sum wraps to 0 and the long line goes in front.
    const std::size_t middle = text.find('\n', text.size() / 2) + 1;
    cases.push_back(text.substr(0, middle) + std::string(20000, '7') + "\n" + text.substr(middle));
    cases.push_back(text.substr(0, middle) + std::string(5000, ' ') + "1 2 3\n" +
                    text.substr(middle));
    return cases;
}

// One reader under test: which fixture is damaged, the name it is written under, the input that
// makes the run look for it, and the calls that open and read it.
struct FuzzTarget {
    std::string name;
    std::string file;  // fixture, copied under the name the run opens
    std::string as;
    std::string records;  // input records the reader needs
    CallingProgram callingProgram;
    std::function<void(LoadingRun&)> read;
};

// Lets GoogleTest print the target by its name in messages instead of as raw bytes.
void PrintTo(const FuzzTarget& t, std::ostream* os) {
    *os << t.name;
}

class LoadingFuzz : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(LoadingFuzz, EveryDamagedFileEndsCleanlyOrWithAReportedError) {
    const FuzzTarget& target = GetParam();
    const auto cases = damaged(fixture(target.file), 7);
    int reported = 0;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        // A new folder and run for each case, so no file, open unit or clock setting carries over
        // from the case before.
        TempFolder folder;
        LoadingRun run(loadingInput("Sub\nMet\n", target.records, target.callingProgram),
                       target.callingProgram);
        // Has to come before read, which opens the file by this name.
        writeFile(target.as, cases[k]);
        try {
            target.read(run);
        } catch (const LimnexStop&) {
            // A stop is an allowed ending, provided it left a message.
            ++reported;
            // Without the flush the message could still sit in the unit's buffer and the file
            // would look empty.
            run.shell.units().Flush(files::UnitErrors);
            const auto err = readLines("run.ERR");
            EXPECT_FALSE(err.empty()) << "case " << k;
        } catch (const std::exception& e) {
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "case " << k << ": " << e.what();
        }
    }
    // Guards against a target that passes only because its readers never look at the damaged file.
    EXPECT_GT(reported, 0);  // damage that the readers see is reported
}

// Reads a record and then moves the clock, in that order, because the readers compare each
// record's date with the step being taken. A count of 24 covers one day of hourly records.
void readAll(LoadingRun& run, void (HYDROLOGY::*reader)(), int count) {
    for (int k = 0; k < count; ++k) {
        (run.hydrology.*reader)();
        run.shell.UPDATESHELLTIM();
    }
}

// The target names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Loadings, LoadingFuzz,
    ::testing::Values(FuzzTarget{"Korva", "korva/run_1.k2l", "run_1.k2l", "",
                                 CallingProgram::Zentro,
                                 [](LoadingRun& run) {
                                     // Only run_1.k2l is damaged; the second substance file is
                                     // written whole so that the matching has both files.
                                     writeFile("run_2.k2l", fixture("korva/run_2.k2l"));
                                     // 13 matches the substance files to the compounds and goes
                                     // before 12, which opens them for reading; 11 opens the
                                     // hydrology side.
                                     run.open(&HYDROLOGY::OPENKORVAFILE, 13);
                                     run.open(&HYDROLOGY::OPENKORVAFILE, 12);
                                     run.open(&HYDROLOGY::OPENKORVAFILE, 11);
                                     readAll(run, &HYDROLOGY::RDKORVARECORD, 24);
                                 }},
                      FuzzTarget{"Macro", "macro/drain_a.m2l", "drain_a.m2l",
                                 "table Soil\ndrain_a.m2l\nend_table\n", CallingProgram::Zentro,
                                 [](LoadingRun& run) {
                                     // 17 matches the solutes and 16 opens the same file for its
                                     // water fluxes, so the damage meets both paths.
                                     run.open(&HYDROLOGY::OPENMACROFILE, 17);
                                     run.open(&HYDROLOGY::OPENMACROFILE, 16);
                                     // The first record is read at the start and again
                                     // at the first step.
                                     run.hydrology.RDMACRORECORD();
                                     readAll(run, &HYDROLOGY::RDMACRORECORD, 24);
                                 }},
                      FuzzTarget{"Przm", "przm/runoff_a.r2l", "runoff_a.r2l",
                                 "table Soil\nrunoff_a.r2l\nend_table\n0.5 RatInfDir (-)\n",
                                 CallingProgram::Zentro,
                                 [](LoadingRun& run) {
                                     run.open(&HYDROLOGY::OPENPRZMFILE, 19);
                                     run.open(&HYDROLOGY::OPENPRZMFILE, 18);
                                     // As with the drainage file, one read comes before the clock
                                     // starts to move, and the first read in readAll takes the
                                     // same record again.
                                     run.hydrology.RDPRZMRECORD();
                                     readAll(run, &HYDROLOGY::RDPRZMRECORD, 24);
                                 }},
                      FuzzTarget{"Greenhouse", "greenhouse/gh.q2l", "run.q2l", "",
                                 CallingProgram::Soram,
                                 [](LoadingRun& run) {
                                     run.open(&HYDROLOGY::OPENSORAMFILE, 15);
                                     run.open(&HYDROLOGY::OPENSORAMFILE, 14);
                                     readAll(run, &HYDROLOGY::RDSORAMRECORD, 24);
                                 }},
                      FuzzTarget{"Sobek", "greenhouse/Westland_C.s2l", "Westland_C.s2l",
                                 "Westland_C FilSOBEK\n", CallingProgram::Soram,
                                 [](LoadingRun& run) {
                                     // The discharge file has a single open call without a purpose
                                     // number, and its name comes from the FilSOBEK input record.
                                     run.hydrology.OPENSOBEKFILE();
                                     readAll(run, &HYDROLOGY::RDSOBEKRECORD, 24);
                                 }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace limnex::test
