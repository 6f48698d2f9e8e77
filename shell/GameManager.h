#pragma once
// The game manager of every playable scene, made again with each load of its scene: frame-rate
// and physics settings, the connectivity pause, pause and resume, the play-time and failure
// counters, the home set-up of the main scene and the one-time review prompt. Plain objects that
// need timed steps host their routines on it (PLayCoroutine).
#include "platform/services/Review.h"
#include "base/Enums.h"
#include "base/SingleTons.h"

#include <memory>
#include <optional>

class GameManager : public SingleTons<GameManager> {
public:
    static constexpr float kRunningTimeScale = 0.85f;  // the main mode's running pace

    // The next home screen plays the flash-out; set on creation and by screens sending the
    // player home, cleared by the home screen.
    bool isFlashScreen = false;
    bool IsInternetConnected = true;
    bool isNet = true;           // the state the per-frame check saw last
    float playTime = 0.f;        // real seconds of the current main-mode level
    bool isCount = false;
    bool IsPause = false;
    // Main-mode failures since the last win; lives for the process, across scene reloads.
    static inline int timeFailed = 0;
    bool IsObstacleOneShot = false;
    // The scene ChangeScene compares with.
    Scene currentScene = Scene::Game;
    // The review service and the information of the pending review flow.
    std::unique_ptr<pf::ReviewService> reviewManager;
    std::optional<pf::ReviewInfo> reviewInfo;

    void PauseGame();
    // Time scale 0.85 while the player runs, 1 otherwise.
    void UnpauseGame();
    void StartCounting() { isCount = true; }
    void FailTimeIncrease() { ++timeFailed; }
    void ResetTimeFailed() { timeFailed = 0; }
    int GetTimeFailed() const { return timeFailed; }
    // Saves, clears the break-block builder's effect flag and reloads the active scene.
    void ReloadLevel();
    void CalculateEndgame();
    // Runs a routine hosted on the game manager (player states, shops, the audio service).
    pf::RoutineHandle PLayCoroutine(pf::Routine routine);
    // Switches to another scene by its name; nothing when it is the one recorded already.
    void ChangeScene(Scene scene);

    // The main scene's home: level map, background, locked input, gameplay and home screens,
    // camera at the start pose.
    void MainMenu();
    void CheckBackground();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    bool InMainScene() const;
    void CheckConnectivity();
    void LoseConnection();
    void ReportFirstMainSceneStart();
    pf::Routine ReviewRoutine();
};
