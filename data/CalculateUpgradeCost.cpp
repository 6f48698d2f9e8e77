/*
 * Prices every upgrade with one formula driven by a table of four rules. The affordable count
 * applies that formula level by level, and the getters without arguments feed it the level and
 * money of the live record. Nothing here spends money or changes the record.
 */
#include "data/CalculateUpgradeCost.h"

#include "data/DataManager.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// A flat price below `rampFrom`, then level × step up to the cap.
struct PriceRule {
    int flat;
    int rampFrom;
    int step;
    int cap;
};

constexpr PriceRule kInitScore{10, 2, 40, 2000};
constexpr PriceRule kIncome{10, 1, 60, 3000};
constexpr PriceRule kShield{150, 1, 150, 3000};
constexpr PriceRule kBooster{20, 2, 100, 5000};

const PriceRule& RuleOf(CalculateUpgradeCost::Upgrade upgrade) {
    using U = CalculateUpgradeCost::Upgrade;
    switch (upgrade) {
    case U::InitScore: return kInitScore;
    case U::Income: return kIncome;
    case U::Shield: return kShield;
    case U::Booster: return kBooster;
    }
    // Reached only by a value outside the enumeration, which is then priced as InitScore.
    return kInitScore;
}

// The 64-bit level keeps level × step from overflowing before the cap is applied.
int Price(const PriceRule& rule, std::int64_t level) {
    if (level < rule.rampFrom) return rule.flat;
    return int(std::min<std::int64_t>(level * rule.step, rule.cap));
}

const GameData* Record() {
    const GameData* data = DataManager::LiveRecord();
    if (!data) pf::Log::Error("no DataManager: upgrade counts are 0");
    return data;
}

}  // namespace

int CalculateUpgradeCost::GetInitScoreCost(int level) { return Price(kInitScore, level); }
int CalculateUpgradeCost::GetIncomeCost(int level) { return Price(kIncome, level); }
int CalculateUpgradeCost::GetShieldCost(int level) { return Price(kShield, level); }
int CalculateUpgradeCost::GetBoosterCost(int level) { return Price(kBooster, level); }

int CalculateUpgradeCost::Cost(Upgrade upgrade, int level) { return Price(RuleOf(upgrade), level); }

// `total` always includes the next, not yet counted purchase. Income at level 0 with 200 money:
// 10, 70 and 190 fit, 370 does not, so the count is 3.
int CalculateUpgradeCost::UpgradeTimes(Upgrade upgrade, int level, int money) {
    const PriceRule& rule = RuleOf(upgrade);
    std::int64_t total = Price(rule, level);
    std::int64_t count = 0;
    while (total <= money) {
        ++count;
        const int next = Price(rule, std::int64_t(level) + count);
        total += next;
        // Past the ramp every price is the cap: the rest of the count is one division.
        if (next == rule.cap && total <= money) {
            // The + 1 is the purchase already in `total`. InitScore at level 50 with 10000 money:
            // count 1, total 4000, then 6000 / 2000 + 1 makes 5.
            count += (money - total) / rule.cap + 1;
            break;
        }
    }
    return int(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
}

int CalculateUpgradeCost::GetInitUpgradeTimes() {
    const GameData* d = Record();
    return d ? UpgradeTimes(Upgrade::InitScore, d->playerScore, d->money) : 0;
}

int CalculateUpgradeCost::GetIncomeUpgradeTimes() {
    const GameData* d = Record();
    return d ? UpgradeTimes(Upgrade::Income, d->incomeMoneyValue, d->money) : 0;
}

int CalculateUpgradeCost::GetPowerUpgradeTimes() {
    const GameData* d = Record();
    return d ? UpgradeTimes(Upgrade::Booster, d->boostLevel, d->money) : 0;
}
