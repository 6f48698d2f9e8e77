// The level's payout: exact income multiplication, capped additions, and the multiplier's text.
#include "data/Payout.h"

#include <gtest/gtest.h>

namespace {

// Each income step adds a twentieth: 19 at step 1 is 19.95 and pays 19, while 100 pays exactly
// 105, where a slightly low floating-point product would pay 104.
TEST(Payout, FinalBonusIsTheExactFloorOfIncomeTimesEarnings) {
    struct Case {
        int income, earned, bonus;
    } const cases[] = {{0, 0, 0}, {0, 37, 37}, {1, 100, 105}, {1, 19, 19}, {1, 20, 21}, {3, 33, 37}, {20, 10, 20}, {2, 47, 51}};
    for (const Case& c : cases) EXPECT_EQ(Payout::FinalBonus(c.income, c.earned), c.bonus) << c.income << " " << c.earned;
}

// Unlike the data manager's ChangeMoney, which refuses, this clamps: 10 - 50 gives 0.
TEST(Payout, AddMoneyStaysWithinTheStoredRange) {
    EXPECT_EQ(Payout::AddMoney(10, 5), 15);
    EXPECT_EQ(Payout::AddMoney(10, -50), 0);
    EXPECT_EQ(Payout::AddMoney(Payout::kMaxMoney - 1, 10), Payout::kMaxMoney);
}

TEST(Payout, IncomeTextIsShortest) {
    EXPECT_EQ(Payout::IncomeText(0), "1");
    EXPECT_EQ(Payout::IncomeText(1), "1.05");
    EXPECT_EQ(Payout::IncomeText(2), "1.1");
    EXPECT_EQ(Payout::IncomeText(20), "2");
    EXPECT_EQ(Payout::IncomeText(21), "2.05");
}

}  // namespace
