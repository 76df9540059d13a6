// A model's error message: the comma text the runners store, and how the Status tab shows a
// stored message.
#include <gtest/gtest.h>

#include "ModelErrorText.h"
#include "param_name.h"

namespace {

// Fixes the text that gets stored, where commas part the items and quotes guard those that hold a
// space, a comma or a quote.
TEST(ModelErrorText, TheStoredFormIsCommaTextAfterTheModel) {
    // The leading space of the item survives inside its quotes; it is the readable form that drops
    // it.
    EXPECT_EQ(
        ModelErrorMessage(QStringLiteral("LIMNEX"), {QStringLiteral(" Run stopped by signal 15")}),
        QStringLiteral("\"Error in model: LIMNEX\",\" Run stopped by signal 15\""));
    // One item of each kind: abc needs no quotes, the quotes around q are doubled within a quoted
    // item, and x,y is quoted so that its comma does not split it in two.
    EXPECT_EQ(ModelErrorMessage(
                  QStringLiteral("KORVA"),
                  {QStringLiteral("abc"), QStringLiteral("a \"q\" b"), QStringLiteral("x,y")}),
              QStringLiteral("\"Error in model: KORVA\",abc,\"a \"\"q\"\" b\",\"x,y\""));
    // Without items the model's line stands alone, with no comma after it.
    EXPECT_EQ(ModelErrorMessage(QStringLiteral("LIMNEX"), {}),
              QStringLiteral("\"Error in model: LIMNEX\""));
}

struct TReadableCase {
    const char* Name;
    const char* Stored;
    const char* Shown;
};

class ModelErrorTextShown : public ::testing::TestWithParam<TReadableCase> {};

// Reads the stored form back: a prefix ending in "failed:" keeps a line of its own, doubled quotes
// become single ones, and the space that led an item is gone.
TEST_P(ModelErrorTextShown, OneItemALineWithoutQuotes) {
    EXPECT_EQ(ReadableErrorMessage(QString::fromUtf8(GetParam().Stored)),
              QString::fromUtf8(GetParam().Shown));
}

// Each Name becomes part of a test name through ParamName, so it has to differ from the others;
// gtest rejects duplicates.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelErrorTextShown,
    ::testing::Values(
        TReadableCase{"StoppedRun",
                      "running model LIMNEX failed: \"Error in model: LIMNEX\",\" Run stopped by "
                      "signal 15\"",
                      "running model LIMNEX failed:\nError in model: LIMNEX\nRun stopped by "
                      "signal 15"},
        TReadableCase{"QuotesCommasAndBareWords",
                      "running model KORVA failed: \"Error in model: KORVA\",abc,\"a \"\"q\"\" "
                      "b\",\"x,y\"",
                      "running model KORVA failed:\nError in model: KORVA\nabc\na \"q\" b\nx,y"},
        TReadableCase{"ReadBackWithoutTheManager", "\"Error in model: LIMNEX\",\"Value 3 > 2\"",
                      "Error in model: LIMNEX\nValue 3 > 2"},
        TReadableCase{"ErrorFileOfCommentsOnly", "\"Error in model: LIMNEX\"",
                      "Error in model: LIMNEX"},
        // Texts that are no model's comma text stay as they are.
        TReadableCase{"RunnerRefusal",
                      "running model LIMNEX failed: LIMNEX scenario not found for cropcode 1.1",
                      "running model LIMNEX failed: LIMNEX scenario not found for cropcode 1.1"},
        TReadableCase{"NothingLeftByTheModel",
                      "running model LIMNEX failed: ", "running model LIMNEX failed: "},
        TReadableCase{"FailedCheck", "[ERROR]\r\nAssessment 5 has no applications.",
                      "[ERROR]\r\nAssessment 5 has no applications."},
        TReadableCase{"QuotedLaterInANote", "note \"Error in model: LIMNEX\",x",
                      "note \"Error in model: LIMNEX\",x"},
        TReadableCase{"Empty", "", ""}),
    [](const auto& aInfo) { return ParamName(aInfo.param.Name); });

}  // namespace
