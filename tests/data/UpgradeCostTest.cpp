// Upgrade prices and the affordable counts shown on the home screen.
#include "DataTestUtil.h"

#include "data/CalculateUpgradeCost.h"

#include <gtest/gtest.h>

namespace datatest {
namespace {

using U = CalculateUpgradeCost::Upgrade;

// Pins the upgrade prices and the counts of upgrades a sum of money can buy. Prices are checked
// first against a fixed table, because the counts are sums of those prices. The counts are then
// checked against hand-worked cases and against a plain loop that adds one price at a time. The
// last test sets money and levels in the game record and checks that the getters without arguments
// read them from there.
TEST(UpgradeCost, PricesFollowTheirRamps) {
    struct Case {
        U upgrade;
        int level;
        int price;
    };
    // Each ramp is pinned at its start, just below its cap and past it. InitScore grows by 40 a
    // level from level 2 and stays at 2000 from level 50. Level 1 << 30 shows that the cap must
    // apply before a product such as 40 * level overflows an int.
    const Case cases[] = {
        {U::InitScore, 0, 10},    {U::InitScore, 1, 10},    {U::InitScore, 2, 80},    {U::InitScore, 3, 120},
        {U::InitScore, 49, 1960}, {U::InitScore, 50, 2000}, {U::InitScore, 51, 2000}, {U::InitScore, 1 << 30, 2000},
        {U::Income, 0, 10},       {U::Income, 1, 60},       {U::Income, 2, 120},      {U::Income, 49, 2940},
        {U::Income, 50, 3000},    {U::Income, 80, 3000},
        {U::Shield, 0, 150},      {U::Shield, 1, 150},      {U::Shield, 2, 300},      {U::Shield, 19, 2850},
        {U::Shield, 20, 3000},    {U::Shield, 500, 3000},
        {U::Booster, 0, 20},      {U::Booster, 1, 20},      {U::Booster, 2, 200},     {U::Booster, 49, 4900},
        {U::Booster, 50, 5000},   {U::Booster, 99, 5000},
        // A damaged negative level is priced as the first one.
        {U::Income, -3, 10},      {U::Shield, -1, 150},
    };
    for (const Case& c : cases) EXPECT_EQ(CalculateUpgradeCost::Cost(c.upgrade, c.level), c.price)
        << int(c.upgrade) << " at level " << c.level;
    EXPECT_EQ(CalculateUpgradeCost::GetInitScoreCost(2), 80);
    EXPECT_EQ(CalculateUpgradeCost::GetIncomeCost(1), 60);
    EXPECT_EQ(CalculateUpgradeCost::GetShieldCost(20), 3000);
    EXPECT_EQ(CalculateUpgradeCost::GetBoosterCost(2), 200);
}

// The count as the rule states it, step by step, to check the shortcut past the cap against.
int CountByRule(U upgrade, int level, int money) {
    long long total = CalculateUpgradeCost::Cost(upgrade, level);
    int count = 0;
    // The total already includes the next, unbought upgrade, so count lags it by one. InitScore at
    // level 1 with 100: 10 fits, 90 fits, 210 does not, giving 2.
    while (total <= money) {
        ++count;
        total += CalculateUpgradeCost::Cost(upgrade, level + count);
    }
    return count;
}

TEST(UpgradeCost, AffordableCountsPriceEachUpgradeAtItsOwnLevel) {
    struct Case {
        U upgrade;
        int level;
        int money;
        int count;
    };
    const Case cases[] = {
        {U::InitScore, 1, 100, 2},   // 10 + 80 = 90 <= 100, + 120 > 100
        {U::InitScore, 1, 9, 0},     // less than the next price
        {U::InitScore, 1, 10, 1},    // exactly the next price
        {U::InitScore, 2, 200, 2},   // 80 + 120
        {U::Income, 0, 70, 2},       // 10 + 60
        {U::Income, 0, 69, 1},
        {U::Booster, 1, 220, 2},     // 20 + 200
        {U::InitScore, 50, 10000, 5},
        {U::InitScore, 48, 6000, 3},  // 1920 + 1960 + 2000 = 5880
        {U::Booster, 49, 4899, 0},
        {U::Booster, 1, 2147483647, 429521},  // 49 on the ramp (122420), then 5000 each
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CalculateUpgradeCost::UpgradeTimes(c.upgrade, c.level, c.money), c.count)
            << int(c.upgrade) << " level " << c.level << " money " << c.money;
    }
    // Levels sit on both sides of the cap at 50, and money on both sides of InitScore's capped
    // price of 2000, where an off-by-one would show.
    for (const U u : {U::InitScore, U::Income, U::Booster})
        for (int level : {0, 1, 2, 30, 49, 50, 60})
            for (int money : {0, 9, 10, 150, 1999, 2000, 2001, 5000, 15000, 99999, 250000})
                EXPECT_EQ(CalculateUpgradeCost::UpgradeTimes(u, level, money), CountByRule(u, level, money))
                    << int(u) << " " << level << " " << money;
}

using Counts = Game;

TEST_F(Counts, ReadTheLevelsAndMoneyOfTheRecord) {
    DataManager* dm = MakeDataManager();
    // Each count is measured against the full 100; buying all five upgrades counted below would
    // cost 180.
    dm->gameData.money = 100;
    dm->gameData.playerScore = 1;
    dm->gameData.incomeMoneyValue = 0;
    dm->gameData.boostLevel = 1;
    EXPECT_EQ(CalculateUpgradeCost::GetInitUpgradeTimes(), 2);   // 10 + 80
    EXPECT_EQ(CalculateUpgradeCost::GetIncomeUpgradeTimes(), 2);  // 10 + 60
    EXPECT_EQ(CalculateUpgradeCost::GetPowerUpgradeTimes(), 1);  // 20, then 200
}

}  // namespace
}  // namespace datatest
