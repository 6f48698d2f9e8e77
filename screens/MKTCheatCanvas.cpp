/*
 * Builds and runs a panel that edits the saved record directly. Corner taps feed GestureTap, which
 * toggles the panel; keypad presses build the text in inputField, and the value handlers parse it
 * through Number, write it into the record and save. Opening remembers the time scale and freezes
 * the game, and closing restores it, so the handlers that reload the level close the panel first.
 */
#include "screens/MKTCheatCanvas.h"

#include "data/AssetHolder.h"
#include "data/Catalogue.h"
#include "data/DataManager.h"
#include "monetization/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/ScreenKit.h"
#include "shell/GameManager.h"
#include "shell/UIManager.h"

#include <charconv>

using namespace ScreenKit;
using pf::Vec2;
using pf::Vec4;

// The whole text has to be consumed: an empty field, a lone "-" or a value too large for int, such
// as 9999999999, gives 0 instead of a partial result.
int MKTCheatCanvas::ParseNumber(const std::string& text) {
    int n = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, n);
    return ec == std::errc() && ptr == end ? n : 0;
}

int MKTCheatCanvas::Number() const { return ParseNumber(inputField); }

int MKTCheatCanvas::JumpIndex(int n) {
    // Widened first, so that subtracting 1 from the smallest int cannot overflow. Typed 5 gives
    // index 4, 1 gives 0, and 0 gives 1.
    const long long index = static_cast<long long>(n) - 1;
    return index < 0 ? 1 : int(index);
}

bool MKTCheatCanvas::GestureTap(float time) {
    // taps_ holds the latest five times, newest first, so the window slides. Taps at 0, 2, 2.5, 3
    // and 3.5 span 3.5 s and fail; one more at 4 leaves 2 to 4 in the window and succeeds.
    for (int i = kGestureTaps - 1; i > 0; --i) taps_[i] = taps_[i - 1];
    taps_[0] = time;
    tapCount_ = std::min(tapCount_ + 1, kGestureTaps);
    if (tapCount_ < kGestureTaps || taps_[0] - taps_[kGestureTaps - 1] > kGestureSeconds) return false;
    // The next toggle needs five new taps, so one tap too many does not close the panel just
    // opened.
    tapCount_ = 0;
    return true;
}

void MKTCheatCorner::OnPointerDown(const pf::PointerEvent& /*e*/) {
    MKTCheatCanvas* cheat = panel.Get();
    // Unscaled time keeps running while the open panel holds timeScale at 0, so the gesture can
    // also close it.
    if (cheat && cheat->GestureTap(pf::Time().unscaledTime)) cheat->OnCLickToogle();
}

void MKTCheatCanvas::Type(char c) {
    // The minus key flips the sign at any point and ignores the length limit; digits stop once the
    // text has ten characters, a leading minus included.
    if (c == 'C') inputField.clear();
    else if (c == '-') inputField = inputField.starts_with('-') ? inputField.substr(1) : "-" + inputField;
    else if (inputField.size() < 10) inputField += c;
    if (inputText) inputText->SetText(inputField.empty() ? "0" : inputField);
}

void MKTCheatCanvas::OnCLickToogle() {
    if (!cheatPanel) return;
    const bool show = !cheatPanel->ActiveSelf();
    cheatPanel->SetActive(show);
    if (show) {
        // The old scale is kept before it is zeroed, so a game that was already paused is still
        // paused after closing.
        ts = pf::Time().timeScale;
        pf::Time().timeScale = 0.f;
    } else {
        pf::Time().timeScale = ts;
    }
    if (adsText) adsText->SetText(AdsManager::Ins() && AdsManager::Ins()->isMkt ? "ADS: PAY AT ONCE" : "ADS: NORMAL");
}

void MKTCheatCanvas::OnClickToogleUI() {
    UIManager* ui = UIManager::Ins();
    pf::GameObject* root = ui ? ui->UICanvasParentTrans.Get() : nullptr;
    if (root) root->SetActive(!root->ActiveSelf());
}

namespace {

void SaveAndReload() {
    SaveNow();
    if (GameManager* game = GameManager::Ins()) game->ReloadLevel();
}

// 0 means there is no level list, and the caller then skips its modulo.
int MapCount() {
    const AssetHolder* holder = AssetHolder::Ins();
    return holder && holder->levelStorage ? int(holder->levelStorage->levelList.size()) : 0;
}

}  // namespace

void MKTCheatCanvas::OnClickJumpToLevel() {
    GameData* data = Record();
    if (!data) return;
    const int index = JumpIndex(Number());
    data->level = index;
    const int maps = MapCount();
    // The map index wraps round the list: typed level 25 with 10 maps gives level index 24 and map
    // 4.
    data->curLevelPrefabs = maps > 0 ? index % maps : 0;
    ClosePanel();
    SaveAndReload();
}

void MKTCheatCanvas::OnCLickAddMoney() {
    GameData* data = Record();
    if (!data) return;
    // Replaces the money; a negative number stores 0 (money is never below 0).
    data->money = std::max(0, Number());
    SaveNow();
}

void MKTCheatCanvas::OnChangeInitScoreLevel() {
    if (GameData* data = Record()) data->playerScore = Number();
    SaveNow();
}

void MKTCheatCanvas::OnChangeIncomeLevel() {
    if (GameData* data = Record()) data->incomeMoneyValue = Number();
    SaveNow();
}

void MKTCheatCanvas::OnClickChangeShieldLevel() {
    if (GameData* data = Record()) data->shieldLevel = Number();
    SaveNow();
}

void MKTCheatCanvas::OnClickChangePowerLevel() {
    if (GameData* data = Record()) data->boostLevel = Number();
    SaveNow();
}

void MKTCheatCanvas::OnCLickReload() {
    ClosePanel();
    SaveAndReload();
}

void MKTCheatCanvas::ClosePanel() {
    if (cheatPanel && cheatPanel->ActiveSelf()) OnCLickToogle();
}

void MKTCheatCanvas::OnCLickCheatBall() {
    if (GameData* data = Record()) Catalogue::UnlockEverything(*data);
    SaveNow();
}

void MKTCheatCanvas::OnCLickAds() {
    // The mode is a flag of the ads manager, not of the record, so nothing is saved here.
    if (AdsManager* ads = AdsManager::Ins()) {
        ads->isMkt = !ads->isMkt;
        if (adsText) adsText->SetText(ads->isMkt ? "ADS: PAY AT ONCE" : "ADS: NORMAL");
    }
}

// --- the layout -----------------------------------------------------------------------------------

MKTCheatCanvas* MKTCheatCanvas::Create() {
    pf::Canvas* canvas = pf::ui::MakeCanvas("MKTCheatCanvas", kCheatOrder);
    pf::GameObject* root = canvas->Owner();
    pf::SurviveLoads(root);
    auto* cheat = root->AddComponent<MKTCheatCanvas>();

    pf::Image* corner = pf::ui::MakeImage(canvas, "Corner", Vec2(140.f), Vec4(0.f));
    corner->Rect()->Place(Vec2(1.f, 1.f), Vec2(0.f), Vec2(140.f));
    corner->Owner()->AddComponent<MKTCheatCorner>()->panel = cheat;

    pf::Image* panel = pf::ui::MakePanel(canvas, "CheatPanel", Vec2(1000.f, 1500.f), Vec4(0.08f, 0.08f, 0.12f, 0.95f), 40.f);
    PlaceCentre(panel->Rect(), Vec2(0.5f), Vec2(0.f, 100.f), Vec2(1000.f, 1500.f));
    cheat->cheatPanel = panel->Owner();
    Title(panel, "MKT", -40.f, 70.f);
    cheat->inputText = pf::ui::MakeText(panel, "0", Look(80.f, pf::ui::kGold), Vec2(600.f, 110.f));
    PlaceCentre(cheat->inputText->Rect(), Vec2(0.5f, 1.f), Vec2(0.f, -190.f), Vec2(600.f, 110.f));

    const pf::Ref<MKTCheatCanvas> self(cheat);
    const char keys[] = "789456123-0C";
    for (int i = 0; i < 12; ++i) {
        const char key = keys[i];
        pf::Button* b = ScreenKit::Button(panel, std::string(1, key), Vec2(170.f, 110.f), kGrey, [self, key] {
            if (MKTCheatCanvas* c = self.Get()) c->Type(key);
        });
        // Three columns and four rows in the order of keys: "0" has i = 10, so column 1 and row 3,
        // which puts it at x 0 and y -330 - 375 = -705.
        PlaceCentre(b->Rect(), Vec2(0.5f, 1.f), Vec2(-190.f + 190.f * float(i % 3), -330.f - 125.f * float(i / 3)),
                    Vec2(170.f, 110.f));
    }
    struct Action {
        const char* label;
        void (MKTCheatCanvas::*handler)();
    } const actions[] = {
        {"Jump to level", &MKTCheatCanvas::OnClickJumpToLevel}, {"Set money", &MKTCheatCanvas::OnCLickAddMoney},
        {"Start score lv", &MKTCheatCanvas::OnChangeInitScoreLevel}, {"Income lv", &MKTCheatCanvas::OnChangeIncomeLevel},
        {"Shield lv", &MKTCheatCanvas::OnClickChangeShieldLevel}, {"Power lv", &MKTCheatCanvas::OnClickChangePowerLevel},
        {"Unlock all", &MKTCheatCanvas::OnCLickCheatBall},     {"Reload", &MKTCheatCanvas::OnCLickReload},
        {"Screens on/off", &MKTCheatCanvas::OnClickToogleUI},  {"Ads mode", &MKTCheatCanvas::OnCLickAds},
        {"Close", &MKTCheatCanvas::OnCLickToogle},
    };
    int k = 0;
    for (const Action& a : actions) {
        pf::Button* b = ScreenKit::Button(panel, a.label, Vec2(440.f, 96.f), pf::ui::kBlue, {}, 40.f);
        Bind(b, cheat, a.handler);
        // Two columns, filled left to right. Close has k = 10 and lands on the left at y -850 -
        // 520 = -1370, with the space to its right left for adsText.
        PlaceCentre(b->Rect(), Vec2(0.5f, 1.f), Vec2(k % 2 == 0 ? -230.f : 230.f, -850.f - 104.f * float(k / 2)), Vec2(440.f, 96.f));
        ++k;
    }
    cheat->adsText = pf::ui::MakeText(panel, "ADS: NORMAL", Look(40.f), Vec2(600.f, 60.f));
    PlaceCentre(cheat->adsText->Rect(), Vec2(1.f, 0.f), Vec2(-230.f, 70.f), Vec2(440.f, 60.f));
    // Hidden directly and not through the toggle, which would touch the time scale.
    panel->Owner()->SetActive(false);
    return cheat;
}
