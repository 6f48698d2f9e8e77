#pragma once
// The money label of every scene: saved money, plus what the current mini-game run has earned
// so far (shown, not yet saved), raised with every money change the data manager reports.
#include "platform/core/Component.h"

#include <functional>

namespace pf {
class RectTransform;
class Text;
}  // namespace pf
class DataManager;

class MoneyUI : public pf::Behaviour {
public:
    // The Snowbrawl scene's earnings so far (LevelManagerSnowbrawl.EarnedMoney), set by that scene.
    static inline std::function<int()> snowbrawlEarnedMoney;

    pf::Text* moneyTMP = nullptr;
    pf::RectTransform* moneyTransform = nullptr;

    int Money() const { return money_; }
    void SetMoney(int value);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int money_ = 0;
    pf::Ref<DataManager> listening_;
    int subscription_ = 0;
};
