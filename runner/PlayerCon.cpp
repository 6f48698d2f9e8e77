/*
 * Runs the player as a state machine and owns the swapping of its ball, trail and rider models.
 * OnCreate fills in unset references and gives the shell its hooks; OnStart wires the camera,
 * enters the idle state, builds the models and sets the enemy labels, except in the Towerun scene,
 * where OnInitTowerun starts things later. Each frame the current state is updated unless the game
 * is paused, and SwitchState is the one place here that changes it. Saved choices and upgrades are
 * read through Data(), and only the registered controller does the life-cycle work.
 */
#include "runner/PlayerCon.h"

#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/GameData.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "runner/BallDisplayUI.h"
#include "runner/Human.h"
#include "runner/LevelManager.h"
#include "runner/MapInstance.h"
#include "runner/PlainModels.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerIdleState.h"
#include "runner/PlayerInput.h"
#include "runner/PlayerRunningState.h"
#include "shell/CameraCon.h"
#include "base/Enums.h"
#include "shell/GameHooks.h"
#include "shell/GameManager.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace {

constexpr float kPowerTimeBase = 1.8f;
constexpr float kPowerTimePerLevel = 0.2f;
constexpr float kIncomePerLevel = 0.05f;

// Null in a scene without an AssetHolder; ResetModel then builds the plain models.
const GameConfigSO* Config() {
    const AssetHolder* assets = AssetHolder::Ins();
    return assets ? assets->gameConfigSO : nullptr;
}

// Clears the caller's reference as well, and does nothing to an empty one. Switching the object
// off first keeps the old model from touching or drawing beside its replacement while its
// destruction is pending.
void DestroyModel(pf::Ref<pf::GameObject>& model) {
    if (pf::GameObject* old = model.Get()) {
        old->SetActive(false);  // leaves the physics world and the render lists at once
        pf::Destroy(old);
    }
    model.Reset();
}

}  // namespace

// The two Towerun states are not made here, which is why OnInitTowerun and StartStackRunner check
// for them.
PlayerCon::PlayerCon()
    : idleState(std::make_unique<PlayerIdleState>()), runningState(std::make_unique<PlayerRunningState>()) {}

// Defined here because unique_ptr needs the complete state classes to delete them, and this file
// includes them.
PlayerCon::~PlayerCon() = default;

GameData& PlayerCon::Data() {
    if (DataManager* data = DataManager::Ins()) return data->gameData;
    // Without a DataManager all callers share this one new-game record, so a change made through
    // the reference lasts until the program ends.
    static GameData fallback = GameData::NewGame();
    return fallback;
}

float PlayerCon::PowerTimeFor(int boostLevel) {
    // Level 0 means no boost at all, not the base time: level 0 gives 0 s, level 1 gives 0.2 + 1.8
    // = 2 s and level 5 gives 2.8 s.
    return boostLevel == 0 ? 0.f : float(boostLevel) * kPowerTimePerLevel + kPowerTimeBase;
}

// A multiplier that starts at 1: value 0 gives 1.0 and value 4 gives 4 × 0.05 + 1 = 1.2.
float PlayerCon::IncomeFor(int incomeMoneyValue) { return float(incomeMoneyValue) * kIncomePerLevel + 1.f; }

float PlayerCon::PowerTime() const { return PowerTimeFor(Data().boostLevel); }
int PlayerCon::StartScore() const { return Data().playerScore; }
float PlayerCon::Income() const { return IncomeFor(Data().incomeMoneyValue); }

// --- life cycle ---------------------------------------------------------------------------------

void PlayerCon::OnCreate() {
    // Must come first, since IsRegistered below depends on it. A duplicate then leaves before it
    // can replace the hooks of the live controller.
    SingleTons::OnCreate();
    if (!IsRegistered()) return;  // a duplicate on its way out
    if (!rootObject) rootObject = Owner();
    if (!transform) transform = GetTransform();
    ConnectShell();
}

// The hooks capture nothing and look the controller up on every call, so one left over from a
// former scene can't reach a destroyed controller. With none present they answer false or do
// nothing.
void PlayerCon::ConnectShell() {
    // The shell sits below the runner; it reaches the controller through these.
    GameHooks::isPlayerRunning = [] {
        const PlayerCon* player = Ins();
        return player && player->IsRunning();
    };
    GameHooks::setPlayerInputLock = [](bool locked) { PlayerInput::SetLockState(locked); };
    GameHooks::deactivateEnemyTrigger = [] {
        if (PlayerCon* player = Ins(); player && player->triggerEnemy) player->triggerEnemy->SetActive(false);
    };
    GameHooks::playerInitTowerun = [] {
        if (PlayerCon* player = Ins()) player->OnInitTowerun();
    };
}

void PlayerCon::OnStart() {
    if (!IsRegistered()) return;
    if (CameraCon* cam = CameraCon::Ins()) {
        // A target that is already set is kept. The callbacks below are replaced each time and
        // answer zero while the part they read is missing.
        if (!cam->PlayerTrans) cam->PlayerTrans = transform;
        cam->player.runningSideways = [] {
            const PlayerCon* player = Ins();
            return player && player->runningState ? player->runningState->curSidePos : 0.f;
        };
        cam->player.ballLocalX = [] {
            const PlayerCon* player = Ins();
            return player && player->playerBall ? player->playerBall->transform->LocalPosition().x : 0.f;
        };
        cam->player.ballHeightControlTop = [] {
            const PlayerCon* player = Ins();
            return player && player->ballHeightControlTop ? player->ballHeightControlTop->Position() : pf::Vec3(0.f);
        };
    }
    // The camera is wired by now, but idle state, models and labels are all skipped in this scene.
    if (pf::Engine::Current().ActiveSceneName() == ToString(Scene::Towerun)) return;  // started by OnInitTowerun
    SwitchState(idleState.get());
    ResetModel();
    SetEnemyLabelsAtStart();
}

// Sets each enemy label's alpha once, from its distance to the ball. Nearness is 1 up to
// kStartLabelNear, 0.5 half a span further on and 0 from a full span on; the curve then turns it
// into alpha. It needs the map and the ball, so it does nothing without them.
void PlayerCon::SetEnemyLabelsAtStart() {
    if (pf::App::SkipsUnseenWork()) return;  // the labels' fade only shows
    const LevelManager* levels = LevelManager::Ins();
    const MapInstance* map = levels ? levels->CurMap : nullptr;
    if (!map || !playerBall) return;
    const pf::Vec3 at = playerBall->transform->Position();
    for (const auto& entry : map->enemyBallList) {
        // The list may hold enemies that are gone or have no label; both are passed over.
        const Balls* enemy = pf::Ref<Balls>(entry).Get();
        if (!enemy || !enemy->ballDisplayUI) continue;
        const float d = glm::distance(at, enemy->transform->Position());
        const float nearness = 1.f - std::clamp((d - kStartLabelNear) / kStartLabelSpan, 0.f, 1.f);
        enemy->ballDisplayUI->SetAlpha(ballAlphaCurve.Evaluate(nearness));
    }
}

void PlayerCon::OnUpdate() {
    if (!IsRegistered()) return;
    // A scene without a GameManager counts as not paused.
    if (const GameManager* game = GameManager::Ins(); game && game->IsPause) return;
    if (currentState) currentState->UpdateState(*this);
}

void PlayerCon::OnFixedUpdate() {
    if (!IsRegistered()) return;
    // Whatever the current state: only the physics-driven start path sets the flag.
    if (runningState && runningState->IsPhysicControlRelative) runningState->MoveSideWaySupreme(*this);
}

// --- states -------------------------------------------------------------------------------------

void PlayerCon::SwitchState(PlayerState* target) {
    // Switching to the current state does nothing, so a state can't be restarted this way. A null
    // target is allowed: the old state is left and OnUpdate has nothing to run.
    if (target == currentState) return;
    if (currentState) currentState->ExitState(*this);
    // Set between the two calls: ExitState still sees the old state as current, while EnterState
    // sees the new one, so IsRunning already answers true while the running state is being
    // entered.
    currentState = target;
    if (currentState) currentState->EnterState(*this);
}

// Returns false only when there is no controller. When the run is already on it returns true and
// changes nothing.
bool PlayerCon::SwitchToRunning() {
    PlayerCon* player = Ins();
    if (!player) {
        pf::Log::Error("PlayerCon: no player controller in the scene to start the run");
        return false;
    }
    player->SwitchState(player->runningState.get());
    return true;
}

// Compares with the ordinary running state alone, so this stays false during the Towerun run.
bool PlayerCon::IsRunning() const { return currentState && currentState == runningState.get(); }

void PlayerCon::OnInitTowerun() {
    // The Towerun object is switched on before its state is entered, so the state starts with it
    // active.
    if (towerunTransform) towerunTransform->Owner()->SetActive(true);
    if (!idleStateTowerun) pf::Log::Warning("PlayerCon: the Towerun idle state is not installed");
    SwitchState(idleStateTowerun.get());
}

void PlayerCon::StartStackRunner() {
    if (!runningStateTowerun) pf::Log::Warning("PlayerCon: the Towerun running state is not installed");
    SwitchState(runningStateTowerun.get());
}

// --- models -------------------------------------------------------------------------------------

void PlayerCon::ResetModel() {
    // Replaces ball, trail and rider with the ones the saved data selects; a part without a holder
    // is skipped. A configured builder is used only when its look was found too, otherwise the
    // plain model stands in, with the look's colours if there is one.
    const GameData& data = Data();
    const GameConfigSO* config = Config();
    // Creation hooks of everything made here run together at the end, after the models are wired.
    pf::BuildScope build;

    if (ballHolder) {
        DestroyModel(ballModel);
        const BallLook* look = config ? config->PlayerBall(data.curBall) : nullptr;
        pf::GameObject* model = config && config->ballBuilder && look ? config->ballBuilder(data.curBall, *look)
                                                                      : BuildPlainBall(look);
        if (model) {
            model->GetTransform()->SetParent(ballHolder, false);
            ballModel = model;
            pf::Collider* collider = model->GetComponentInChildren<pf::Collider>(true);
            // A model without a collider gets one of radius 0.5, the size of the plain ball.
            if (!collider) collider = model->AddComponent<pf::SphereCollider>(0.5f);
            collider->SetTrigger(true);
            // The tag goes on the collider's own object, which may be a child of the model,
            // because PieceContact::PlayerBallOf checks the tag on the object that owns the
            // collider.
            collider->Owner()->SetTag("Player Ball");
            if (playerBall) {
                // The former collider and renderer belonged to the model just destroyed, so the
                // ball is pointed at the new ones.
                playerBall->playerCollider = collider;
                playerBall->SetModelCollider(collider);
                if (pf::MeshRenderer* r = model->GetComponentInChildren<pf::MeshRenderer>(true)) playerBall->renderer = r;
            }
        }
    }

    if (trailHolder) {
        DestroyModel(trail);
        // Looked up by the ball's choice, so changing the ball changes the trail with it.
        const TrailLook* look = config ? config->Trail(data.curBall) : nullptr;
        pf::GameObject* model = config && config->trailBuilder && look ? config->trailBuilder(data.curBall, *look)
                                                                       : BuildPlainTrail(look);
        if (model) {
            model->GetTransform()->SetParent(trailHolder, false);
            trail = model;
        }
    }

    if (humanModelHolder) {
        const Human* old = human.Get();
        const bool replacing = old != nullptr;
        // Copied before the old rider is destroyed, as the new one takes them over below.
        const float oldDelay = replacing ? old->delayTime : 0.f;
        const pf::Vec3 oldOffset = replacing ? old->rootOffset : pf::Vec3(0.f);
        if (old) {
            // The human field refers to the component, while DestroyModel needs a reference to the
            // object, so a local one is made and the field is cleared separately.
            pf::Ref<pf::GameObject> oldObject(old->Owner());
            DestroyModel(oldObject);
        }
        human.Reset();
        const CharacterLook* look = config ? config->Alphabet(data.curAplhabet) : nullptr;
        pf::GameObject* model = config && config->riderBuilder && look ? config->riderBuilder(data.curAplhabet, *look)
                                                                       : BuildPlainRider(look);
        if (model) {
            model->GetTransform()->SetParent(humanModelHolder, false);
            Human* rider = model->GetComponent<Human>();
            // A builder may already have put a Human on its model; adding another would leave two
            // on one rider.
            if (!rider) rider = model->AddComponent<Human>();
            if (replacing) {
                // A replacement keeps the lag and the offset measured by the first rider.
                rider->SetNotDefault();
                // Set before the build scope closes, so creation hooks already find the
                // carried-over values.
                rider->SetDelayTime(oldDelay);
                rider->rootOffset = oldOffset;
            }
            human = rider;
        }
    }
}
