/*
 * Counts the income multiplier in whole hundredths, as 64-bit integers, so that no rounding error
 * enters the bonus or its text, and clamps amounts to the stored int range.
 */
#include "data/Payout.h"

#include <algorithm>

int Payout::FinalBonus(int incomeMoneyValue, int earned) {
    // Income in hundredths: 100 + 5 per level.
    const std::int64_t hundredths = 100 + 5 * std::int64_t(incomeMoneyValue);
    const std::int64_t product = hundredths * std::int64_t(earned);
    // Floor division (a negative product rounds down, as ⌊⌋ does).
    std::int64_t bonus = product / 100;
    // Integer division truncates toward zero: -105 / 100 is -1, lowered here to -2.
    if (product % 100 != 0 && product < 0) --bonus;
    return int(std::clamp<std::int64_t>(bonus, std::numeric_limits<std::int32_t>::min(), kMaxMoney));
}

int Payout::AddMoney(int money, std::int64_t amount) {
    return int(std::clamp<std::int64_t>(std::int64_t(money) + amount, 0, kMaxMoney));
}

std::string Payout::IncomeText(int incomeMoneyValue) {
    const std::int64_t hundredths = 100 + 5 * std::int64_t(incomeMoneyValue);
    const std::int64_t whole = hundredths / 100;
    std::int64_t rest = hundredths % 100;
    if (rest < 0) rest = -rest;
    // -95 has a whole part of 0, which would lose the sign, so it is put in front: "-0.95".
    std::string text = (hundredths < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (rest == 0) return text;
    // 110 leaves 10 and gives "1.1"; 105 leaves 5 and needs the extra zero of "1.05".
    text += rest % 10 == 0 ? "." + std::to_string(rest / 10) : (rest < 10 ? ".0" : ".") + std::to_string(rest);
    return text;
}
