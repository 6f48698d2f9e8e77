/*
 * Drives a computer-controlled character through a state machine. OnUpdate lets the current state
 * act, and states change through SwitchState, which pairs each exit with the next entry. The
 * animation, random and indicator helpers serve those states, while the overrides of Character add
 * the bot's looks and the notice shown when the player takes it down.
 */
#include "snowbrawl/Bot.h"

#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/WorldText.h"
#include "snowbrawl/BallHolder.h"
#include "snowbrawl/CanvasGameplaySnowbrawl.h"
#include "snowbrawl/GameManagerSnowbrawl.h"
#include "snowbrawl/HumanHolder.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"

float RandomRange(std::mt19937& random, float min, float max) {
    // An empty or reversed range gives min, since the distribution requires min not to exceed max.
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(random);
}

void Bot::OnCreate() {
    Character::OnCreate();
    // As idleState is already current, switching to it at the start does nothing, and its
    // EnterState first runs when the bot returns to it.
    currentState = &idleState;  // current without being entered
    if (moneyTf) moneyTf->Owner()->SetActive(false);
}

std::mt19937& Bot::Random() {
    GameManagerSnowbrawl* game = GameManagerSnowbrawl::Ins.Get();
    // Bots share the game's generator by reference, so each draw advances one common sequence; the
    // bot's own is used only without a game manager.
    return game ? game->random : localRandom_;
}

void Bot::SwitchState(BotBaseState* next) {
    if (!next || next == currentState) return;
    if (currentState) currentState->ExitState(*this);
    next->EnterState(*this);
    // Assigned last: while EnterState runs, currentState still names the state being left.
    currentState = next;
}

void Bot::ActiveIndicator(bool show) {
    if (indicatorObj) indicatorObj->SetActive(show);
}

void Bot::IdleAim() {
    PlayModel("Idle");
    if (ballHolder) ballHolder->ChangeAnimation(BallAnimationType::Idle);
}

void Bot::RunAnim() {
    PlayModel("Run");
    if (ballHolder) ballHolder->ChangeAnimation(BallAnimationType::Spinning);
}

void Bot::WhoKillWho(Character* player) {
    if (!canvasGP || !player || !player->humanHolder || !humanHolder) return;
    // The attacker's id goes first and this bot's second.
    canvasGP->WhoKillWho(player->humanHolder->HumanId, humanHolder->HumanId);
}

void Bot::Init(int characterId) {
    Character::Init(characterId);
    if (humanHolder) humanHolder->SpawnHumanBot(Random());
    if (ballHolder) ballHolder->SpawnBallBot();
    haveBall = true;
    if (nameTmp) nameTmp->color = color;
}

void Bot::HumanDown(Character* other) {
    Character::HumanDown(other);
    if (other && other->IsPlayerCharacter()) WhoKillWho(other);
}

void Bot::SnowBallBroken(Character* other) {
    Character::SnowBallBroken(other);
    // A ram between equal powers also arrives here, so a tie with the player is announced as well.
    if (other && other->IsPlayerCharacter()) WhoKillWho(other);
}

void Bot::SpawnMoney() {
    // No coin object is made; the amount goes straight to the data manager.
    if (DataManager* data = DataManager::Ins()) data->ChangeMoneyFake(kTakedownCoins);
}

void Bot::StandUp() {
    Character::StandUp();
    // A bot that fell while idle keeps the pose the base class gave it; in another state it goes
    // back to running.
    if (currentState != &idleState) PlayModel("Run");
}

void Bot::SpawnBall() {
    // The holder keeps its drawn ballID, so the new ball looks like the last one.
    if (ballHolder) ballHolder->SpawnBallBot();
}

void Bot::OnUpdate() {
    const LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get();
    // Outside play or while fallen the state is paused, not left, so it carries on from where it
    // was.
    if (!level || !level->IsPlaying() || isFall || !currentState) return;
    currentState->UpdateState(*this);
}
