/*
 * Works out the shown sum once in OnStart, then adds each reported change to the number already on
 * the label, without reading the saved balance again. The subscription made in OnEnable and
 * dropped in OnDisable feeds those changes through SetMoney.
 */
#include "towerun/MoneyUI.h"

#include "data/DataManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "base/Enums.h"
#include "towerun/LevelManagerTowerun.h"

#include <string>

void MoneyUI::SetMoney(int value) {
    money_ = value;
    if (moneyTMP) moneyTMP->SetText(std::to_string(value));
}

void MoneyUI::OnStart() {
    const DataManager* data = DataManager::Ins();
    int shown = data ? data->gameData.money : 0;
    const std::string& scene = pf::Engine::Current().ActiveSceneName();
    if (scene == ToString(Scene::Towerun)) {
        if (const LevelManagerTowerun* levels = LevelManagerTowerun::Instance.Get()) shown += levels->EarnedMoney;
    } else if (scene == ToString(Scene::Snowbrawl) && snowbrawlEarnedMoney) {
        shown += snowbrawlEarnedMoney();
    }
    SetMoney(shown);
}

void MoneyUI::OnEnable() {
    DataManager* data = DataManager::Ins();
    // A non-zero subscription_ means the label is already listening; a second subscription would
    // add each amount twice.
    if (!data || subscription_) return;
    listening_ = data;
    const pf::Ref<MoneyUI> self(this);
    subscription_ = data->OnMoneyChange.Add([self](int amount) {
        if (MoneyUI* ui = self.Get()) ui->SetMoney(ui->Money() + amount);
    });
}

void MoneyUI::OnDisable() {
    // Removal goes to the manager that was subscribed to, kept in listening_, not to whatever
    // Ins() returns now.
    if (DataManager* data = listening_.Get(); data && subscription_) data->OnMoneyChange.Remove(subscription_);
    subscription_ = 0;
    listening_.Reset();
}
