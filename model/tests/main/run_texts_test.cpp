// Texts of a run that carry numbers in fixed fields: the run date of the header, the
// run-time line at the end, and the water step on the console.
#include <gtest/gtest.h>

#include "../shell/sishell_fixture.h"
#include "in_process_run.h"
#include "shell/sishell.h"

namespace limnex {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(RunTexts, RunDateRunTimeAndWaterStep) {
    testing::InProcessRun model(e2e::RunFolder::fixture("minimal.lmx"));
    // 5 March 2026: day and month below 10 keep their leading zero.
    model.run.modules().shell->SETWALLCLOCK(
        std::make_unique<testing::FixedClock>(LocalTime{2026, 3, 5, 9, 7, 0}));
    ASSERT_EQ(model.start(), "");
    for (const char* name : {"run1.out", "run1.log", "run1.sum"}) {
        EXPECT_TRUE(contains(model.folder.read(name), "* Input file generated on : 05-03-2026\n"))
            << name;
    }
    // The text begins with a blank of its own, kept behind "* ".
    for (const char* name : {"run1.log", "run1.sum"}) {
        EXPECT_TRUE(
            contains(model.folder.read(name), "\n*  The run time was   0 minutes and  0 seconds\n"))
            << name << "\n"
            << model.folder.read(name);
    }
    // Row 26: "600.00" and a blank (7 characters) right-aligned in 10, then " s".
    EXPECT_TRUE(contains(model.console.str(), "  Calc. time step (wl)  :   600.00  s ; "))
        << model.console.str();
}

}  // namespace
}  // namespace limnex
