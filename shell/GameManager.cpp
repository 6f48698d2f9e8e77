/*
 * Runs a playable scene's start-up, watches the network connection and holds the pause state.
 * Creation applies the engine settings; the start step seeds the connection state and, in the main
 * scene only, builds the home, may offer the review and reports the first loading time. From then
 * on the frame update polls the connection and counts play time. A pause is two values kept in
 * step, the global time scale and IsPause, so code that changes one must change the other. Level,
 * camera, input and analytics code is reached through GameHooks, where an empty hook just leaves
 * its step out.
 */
#include "shell/GameManager.h"

#include "data/DataManager.h"
#include "data/PrefKeys.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tween.h"
#include "base/GameHelper.h"
#include "shell/GameHooks.h"
#include "shell/MiniGameManager.h"
#include "shell/UIManager.h"

namespace {

constexpr int kReviewLevel = 4;

bool Reachable() { return pf::App::InternetReachability() != pf::Reachability::NotReachable; }

// Without a data manager this only logs, so ReloadLevel goes on to load the scene with nothing
// saved.
void SaveRecord() {
    if (DataManager* data = DataManager::Ins()) data->SaveData();
    else pf::Log::Error("GameManager: no DataManager to save the record");
}

}  // namespace

void GameManager::OnCreate() {
    SingleTons::OnCreate();
    if (!IsRegistered()) return;  // a duplicate on its way out
    if (pf::PhysicsWorld* world = pf::PhysicsWorld::CurrentOrNull()) world->SetGravity({0.f, -9.8f, 0.f});
    pf::App::SetTargetFrameRate(60);
    pf::App::SetMultiTouch(false);
    isFlashScreen = true;
    IsObstacleOneShot = GameHooks::Ask(GameHooks::isOneShotObstacleFlag, false);
}

void GameManager::OnStart() {
    if (!IsRegistered()) return;
    GameHooks::Call(GameHooks::playMusic, MusicType::Casual);

    if (Reachable()) {
        IsInternetConnected = isNet = true;
    } else {
        LoseConnection();
    }

    if (!InMainScene()) return;  // the mini-game scenes set themselves up
    MainMenu();

    if (GameData* record = DataManager::LiveRecord()) {
        // The level must match exactly: a start at level 3 or 5 offers nothing. While the flag is
        // off isReviewed stays false, so a later start at level 4 can still qualify.
        if (record->level == kReviewLevel && !record->isReviewed && GameHooks::Ask(GameHooks::isAppReviewFlag, false)) {
            record->isReviewed = true;  // stored with the next save; never offered again
            StartRoutine(ReviewRoutine());
        }
    }
    ReportFirstMainSceneStart();
}

void GameManager::OnUpdate() {
    if (!IsRegistered() || !InMainScene()) return;
    CheckConnectivity();
    // Unscaled time keeps this in real seconds: ten seconds of running at scale 0.85 add 10, not
    // 8.5.
    if (!IsPause && isCount) playTime += pf::Time().unscaledDeltaTime;
}

bool GameManager::InMainScene() const {
    if (const MiniGameManager* switcher = MiniGameManager::Instance.Get()) return switcher->IsScene(Scene::Game);
    // A scene opened on its own (tests, --scene): judge by its name.
    return pf::Engine::Current().ActiveSceneName() == ToString(Scene::Game);
}

// Acts only when reachability differs from isNet, so the screen is opened or closed once per
// change and not on every frame.
void GameManager::CheckConnectivity() {
    const bool reachable = Reachable();
    if (reachable && !isNet) {
        isNet = IsInternetConnected = true;
        UnpauseGame();
        if (UIManager* ui = UIManager::Ins()) ui->CloseUI(UICanvasID::Inet);
    } else if (!reachable && isNet) {
        LoseConnection();
    }
}

void GameManager::LoseConnection() {
    isNet = IsInternetConnected = false;
    pf::Time().timeScale = 0.f;
    IsPause = true;
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::Inet);
}

void GameManager::PauseGame() {
    pf::Time().timeScale = 0.f;
    IsPause = true;
}

void GameManager::UnpauseGame() {
    // The scale is chosen afresh from the player's present state; the value from before the pause
    // is not kept.
    pf::Time().timeScale = GameHooks::Ask(GameHooks::isPlayerRunning, false) ? kRunningTimeScale : 1.f;
    IsPause = false;
}

void GameManager::ReloadLevel() {
    SaveRecord();
    GameHooks::Call(GameHooks::clearBreakBlockSpawnEffect);
    pf::Engine& engine = pf::Engine::Current();
    const pf::SceneInfo* active = engine.FindScene(engine.ActiveSceneName());
    if (!active) {
        pf::Log::Error("GameManager: the active scene \"" + engine.ActiveSceneName() + "\" is not in the scene list");
        return;
    }
    engine.LoadScene(active->position);
}

void GameManager::CalculateEndgame() { GameHooks::Call(GameHooks::calculateEndgame); }

pf::RoutineHandle GameManager::PLayCoroutine(pf::Routine routine) { return StartRoutine(std::move(routine)); }

void GameManager::ChangeScene(Scene scene) {
    if (scene == currentScene) return;
    currentScene = scene;
    pf::Tween::KillAll();
    pf::Engine::Current().LoadScene(std::string(ToString(scene)));
}

void GameManager::MainMenu() {
    GameHooks::Call(GameHooks::loadMap);
    CheckBackground();
    GameHooks::Call(GameHooks::setPlayerInputLock, true);
    if (UIManager* ui = UIManager::Ins()) {
        UICanvas* gamePlay = ui->OpenUI(UICanvasID::GamePlay);
        if (gamePlay) GameHooks::Call(GameHooks::disableGameplayOnHome, gamePlay);
        ui->OpenUI(UICanvasID::Home);
    }
    GameHooks::Call(GameHooks::deactivateEnemyTrigger);
    GameHooks::Call(GameHooks::resetCameraForHome);
}

void GameManager::CheckBackground() {
    GameData* record = DataManager::LiveRecord();
    if (!record) return;
    // With the last change at level 3, level 4 gives 1 and keeps the background; level 5 gives 2,
    // changes it and stores 5, making level 7 the next change.
    if (record->level - record->lastChangeBackgroundLevel == 2) {
        GameHooks::Call(GameHooks::changeBackground, true);
        record->lastChangeBackgroundLevel = record->level;
    } else {
        GameHooks::Call(GameHooks::changeBackground, false);
    }
}

void GameManager::ReportFirstMainSceneStart() {
    if (PrefKeys::PRF_LoadTime_End.Has()) return;
    // Only the key's presence matters, not the 0: it makes every later start return above, even
    // after a restart.
    PrefKeys::PRF_LoadTime_End.Set(0);
    // Negative when a minute boundary passed during loading; sent as it is.
    const float duration = float(GameHelper::CurrentSecondField()) - PrefKeys::PRF_LoadTime_Start.Get();
    GameHooks::Call(GameHooks::sendEndLoading, duration);
}

pf::Routine GameManager::ReviewRoutine() {
    if (!reviewManager) reviewManager = std::make_unique<pf::ReviewService>();
    const auto request = reviewManager->RequestReviewFlow();
    while (!request->IsDone()) co_await pf::NextFrame{};
    // Checked before Result is read, since a failed request has no information to launch with.
    if (request->Failed()) co_return;  // silently; isReviewed is set, so it is not offered again
    reviewInfo = request->Result();
    const auto flow = reviewManager->LaunchReviewFlow(*reviewInfo);
    while (!flow->IsDone()) co_await pf::NextFrame{};
    reviewInfo.reset();
}
