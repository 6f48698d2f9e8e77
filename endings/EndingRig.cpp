/*
 * Connects the level manager's ending requests to the two builders in the scene. Install fills the
 * empty ending templates and stores callbacks in RunnerLinks; each callback looks its builder up
 * when it is called, so the links hold no pointer into a particular scene. BuildSceneObjects
 * creates the objects those lookups find, so it has to run before a level asks for an ending.
 */
#include "endings/EndingRig.h"

#include "endings/BreakBlockBuilder.h"
#include "endings/EndingModels.h"
#include "endings/NewEnding.h"
#include "endings/PlayerBonusState.h"
#include "endings/RewardFeedback.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "runner/MapInstance.h"
#include "runner/PlayerCon.h"
#include "runner/RunnerLinks.h"

#include <memory>

namespace EndingRig {
namespace {

constexpr int kCheckpointCount = 40;
constexpr float kKickDistance = 40.f;

// A missing builder is logged and comes back as null, so callers test the result and skip that
// part of the ending.
BreakBlockBuilder* Wall() {
    BreakBlockBuilder* wall = BreakBlockBuilder::Ins();
    if (!wall) pf::Log::Error("Endings: the scene has no BreakBlockBuilder");
    return wall;
}

NewEnding* Ending() {
    NewEnding* ending = NewEnding::Instance();
    if (!ending) pf::Log::Error("Endings: the scene has no NewEnding");
    return ending;
}

}  // namespace

void Install(GameConfigSO& config) {
    EndingModels::FillConfig(config);
    // Asks Ins() directly, so a scene without a wall is passed over with no error logged.
    RunnerLinks::showBezierBase = [](bool shown) {
        if (BreakBlockBuilder* wall = BreakBlockBuilder::Ins(); wall && wall->baseBeizerPathObject) wall->baseBeizerPathObject->SetActive(shown);
    };
    RunnerLinks::buildKickBallEnding = [](MapInstance& map) {
        if (BreakBlockBuilder* wall = Wall()) wall->Owner()->SetActive(false);
        if (NewEnding* ending = Ending())
            ending->GenerateEndingKickBall(kKickDistance, map.endRoadLength, map.endStartPoint, map.endEndPoint, map.lastRoadPos);
    };
    // This ending uses both builders: the wall is set up between the same two points that
    // NewEnding then builds on.
    RunnerLinks::buildEnemyBallEnding = [](MapInstance& map) {
        if (BreakBlockBuilder* wall = Wall()) {
            wall->Setup(map.endStartPoint, map.endEndPoint);
            wall->DisableOldEnding();
        }
        if (NewEnding* ending = Ending()) ending->GenerateEndingEnemyBall(kCheckpointCount, map.endStartPoint, map.endEndPoint);
    };
    RunnerLinks::buildBreakBlockEnding = [](MapInstance& map, int rows) {
        if (NewEnding* ending = Ending()) ending->Owner()->SetActive(false);
        BreakBlockBuilder* wall = Wall();
        if (!wall) return;
        // Set first, so that Setup and Build both run with this level's row count.
        wall->numOfRow = rows;
        wall->Setup(map.endStartPoint, map.endEndPoint);
        wall->Build();
    };
    RunnerLinks::retrieveBreakBlocks = [] {
        if (BreakBlockBuilder* wall = BreakBlockBuilder::Ins()) wall->RetrieveBlock();
    };
}

void BuildSceneObjects() {
    pf::BuildScope build;
    // One parent for both endings: the shops hide it and show it again without touching which
    // ending the level has shown or hidden.
    pf::GameObject* endings = pf::GameObject::Create("Endings");
    BreakBlockBuilder* wall = EndingModels::BuildBreakBlockBuilder();
    wall->GetTransform()->SetParent(endings->GetTransform(), false);
    // The wall gets the shared parent, not the NewEnding object, so hiding through this pointer
    // would hide the wall too.
    wall->newENdingObject = endings;
    EndingModels::BuildNewEnding()->GetTransform()->SetParent(endings->GetTransform(), false);
    // Created outside the shared parent, so hiding the endings leaves it active.
    pf::GameObject::Create("RewardFeedback")->AddComponent<RewardFeedback>();
}

void InstallBonusState(PlayerCon& player) { player.bonusState = std::make_unique<PlayerBonusState>(); }

}  // namespace EndingRig
