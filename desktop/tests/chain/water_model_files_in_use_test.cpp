// Discharge days compared to the minute, whatever their order.
#include <gtest/gtest.h>

#include "WaterModelFilesInUse.h"

namespace {

TEST(DischargeMinutesTest, GivesTheMinutesSinceDayZeroInOrder) {
    const TDateTime second = 1.0 / 86400.0;
    // 1.5 days are 1.5 * 24 * 60 = 2160 minutes, a quarter day 360; 20 s more is still
    // minute 360, 40 s more rounds to 361.
    EXPECT_EQ(DischargeMinutes({1.5, 0.25 + 40 * second, 0.25 + 20 * second}),
              (std::vector<qint64>{360, 361, 2160}));
    EXPECT_EQ(DischargeMinutes({}), std::vector<qint64>());
}

}  // namespace
