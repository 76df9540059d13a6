/*
 * Checks what the console writes, captured in a string stream, and how the command line texts are
 * stored. Each test builds its own Console, whose flag chooses between a terminal, which gets
 * escape codes and the beep, and a plain stream, which gets message lines alone.
 */
#include "shell/compilerspecific.h"

#include <gtest/gtest.h>

#include <sstream>

namespace limnex {
namespace {

struct Console {
    explicit Console(bool terminal) : console(modules, out, terminal) {}
    Modules modules;
    std::ostringstream out;
    // Must stay declared after modules and out: members are built in declaration order, and its
    // constructor takes both.
    COMPILERSPECIFIC console;
};

TEST(CompilerSpecific, PlainStreamGetsOneLinePerMessageAndNoControlCodes) {
    Console c(false);
    c.console.CLRSCREEN();
    // The trailing blanks are dropped and one blank is put in front, hence two leading blanks in
    // the expected line.
    c.console.PRINTMESSAGE(" The run ID is: run1   ", 18);
    c.console.SETCURSORPOS(2, 20);
    c.console.WARNING();
    EXPECT_EQ(c.out.str(), "  The run ID is: run1\n");
}

TEST(CompilerSpecific, TerminalBlanksTheRowAndWritesAtItsStart) {
    Console c(true);
    c.console.PRINTMESSAGE("abc  ", 5);
    const std::string blank(80, ' ');
    // First call: a clean screen; then row 5 (1-based 6) blanked and written.
    EXPECT_EQ(c.out.str(), "\x1b[2J\x1b[1;1H\x1b[6;1H " + blank + "\n\x1b[6;1H abc\n");
}

TEST(CompilerSpecific, TerminalCursorMovesIgnoreTheColumn) {
    Console c(true);
    c.console.SETCURSORPOS(2, 22);
    // Empties the stream so that only the second move is compared: row 20 counts from 0 and
    // becomes 21, column 7 becomes 1.
    c.out.str("");
    c.console.SETCURSORPOS(7, 20);
    EXPECT_EQ(c.out.str(), "\x1b[21;1H");
}

TEST(CompilerSpecific, BeepOnlyOnATerminal) {
    Console terminal(true);
    terminal.console.WARNING();
    EXPECT_EQ(terminal.out.str(), "\a");
}

TEST(CompilerSpecific, CommandLineTextsAreBlankPaddedTo250) {
    Console c(false);
    EXPECT_EQ(c.console.GETPROJECT(), std::string(250, ' '));
    c.console.SETARGUMENTS({"/opt/LIMNEX_M", "data/run1.lmx"});
    EXPECT_EQ(c.console.GETPROJECT(), "data/run1.lmx" + std::string(237, ' '));
    EXPECT_EQ(c.console.GETPROGRAMNAME().substr(0, 14), "/opt/LIMNEX_M ");
    EXPECT_EQ(c.console.GETPROGRAMNAME().size(), 250u);
    // 6 + 300 + 9 = 315 characters: a path longer than 250 must come back whole, not cut to the
    // padded width.
    const std::string deep = "/data/" + std::string(300, 'd') + "/run1.lmx";
    c.console.SETARGUMENTS({"LIMNEX_M", deep});
    EXPECT_EQ(c.console.GETPROJECT(), deep);
    EXPECT_EQ(c.console.WORKINGDIRECTORY().size(), 250u);
    EXPECT_EQ(c.console.WORKINGDIRECTORY().find_first_not_of(' '), 0u);
}

}  // namespace
}  // namespace limnex
