#include "shell/fortran_format.h"

#include <gtest/gtest.h>

namespace limnex {
namespace {

TEST(FortranFormat, ExamplesOfTheModel) {
    EXPECT_EQ(FormatReal("e12.4", 123.4), "  0.1234E+03");
    EXPECT_EQ(FormatReal("g13.5", 123.4), "   123.40    ");
    EXPECT_EQ(FormatReal("g13.5", 1e-3), "  0.10000E-02");
    EXPECT_EQ(FormatInteger("i3", 1000), "***");
    EXPECT_EQ(FormatReal("f15.7", 1.0), "      1.0000000");
}

}  // namespace
}  // namespace limnex
