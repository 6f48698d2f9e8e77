#pragma once
// Prices of the next upgrade from the stored upgrade level, and how many upgrades in a row the
// current money buys (shown on the home screen's buttons).
class CalculateUpgradeCost {
public:
    enum class Upgrade { InitScore, Income, Shield, Booster };

    CalculateUpgradeCost() = delete;

    static int GetInitScoreCost(int level);  // playerScore: 10 below level 2, else level × 40, at most 2000
    static int GetIncomeCost(int level);     // incomeMoneyValue: 10 at level 0, else level × 60, at most 3000
    static int GetShieldCost(int level);     // shieldLevel: 150 at level 0, else level × 150, at most 3000
    static int GetBoosterCost(int level);    // boostLevel: 20 below level 2, else level × 100, at most 5000

    // From the current data manager's record (0, logged, without one).
    static int GetInitUpgradeTimes();
    static int GetIncomeUpgradeTimes();
    static int GetPowerUpgradeTimes();

    // The count for a given level and money: each further upgrade is priced at the level it would
    // be bought from.
    static int UpgradeTimes(Upgrade upgrade, int level, int money);
    static int Cost(Upgrade upgrade, int level);
};
