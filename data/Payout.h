#pragma once
// Money of a finished level: the reward paid by the end-of-level screens, the income multiplier's
// text, and additions that never overflow the stored amount.
#include <cstdint>
#include <limits>
#include <string>

class Payout {
public:
    Payout() = delete;

    static constexpr int kMaxMoney = std::numeric_limits<std::int32_t>::max();

    // ⌊Income × earned⌋ with Income = income level × 0.05 + 1, computed exactly: in single
    // precision 1.05 × 100 comes out just under 105 and would pay 104.
    static int FinalBonus(int incomeMoneyValue, int earned);
    // `money` + `amount`, held within 0 .. kMaxMoney.
    static int AddMoney(int money, std::int64_t amount);
    // Income in its shortest decimal form: "1", "1.05", "1.1".
    static std::string IncomeText(int incomeMoneyValue);
};
