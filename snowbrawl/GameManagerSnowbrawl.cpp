/*
 * Sets up a match and starts it. OnCreate registers the instance and splits the name list, Init
 * seeds the generator, spawns snow and chooses which bots take part, and StartGame later opens the
 * gameplay screen and sets them moving. Init has to run before StartGame, which works on the
 * characters and botActives lists filled there.
 */
#include "snowbrawl/GameManagerSnowbrawl.h"

#include "data/DataManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "shell/UIManager.h"
#include "snowbrawl/ArenaCameraManager.h"
#include "snowbrawl/Bot.h"
#include "snowbrawl/CanvasGameplaySnowbrawl.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"
#include "snowbrawl/Player.h"
#include "snowbrawl/SnowSpawner.h"

#include <sstream>

void GameManagerSnowbrawl::OnCreate() {
    // A second instance is reported but still takes over Ins.
    if (Ins.Get() && Ins.Get() != this) pf::Log::Error("Error: There are 2 instances of GameManagerSnowbrawl");
    Ins = this;
    nameArray.clear();
    // Split at each single blank (two blanks in a row give an empty name, as written).
    size_t start = 0;
    while (start <= names.size()) {
        const size_t blank = names.find(' ', start);
        nameArray.push_back(names.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos) break;
        start = blank + 1;
    }
}

void GameManagerSnowbrawl::OnDestroy() {
    // Clears Ins just for the registered instance, so destroying a replaced one leaves its
    // successor in place.
    if (Ins.Get() == this) Ins = pf::Ref<GameManagerSnowbrawl>();
}

int GameManagerSnowbrawl::BotCountForLevel(int levelIndex, int available) {
    const int n = levelIndex + 1;
    // Index 0 gives one bot and index 3 gives four; from index 4 on all available bots play. The
    // result does not exceed the available count.
    return n > 4 ? available : std::min(std::max(n, 0), available);
}

void GameManagerSnowbrawl::Init() {
    if (initialized_) return;
    initialized_ = true;
    // The match's own generator, drawn from the program's one: the same seed plays the same match.
    random.seed(std::uint32_t(pf::Random::Generator()()));
    if (SnowSpawner* spawner = SnowSpawner::Ins.Get()) spawner->SpawnSnow();
    if (UIManager* ui = UIManager::Ins()) ui->OpenUI(UICanvasID::HomeSnowbrawl);

    characters.clear();
    botActives.clear();
    if (player) {
        // The player has id 0 and bot j has id j + 1. The bots left out are at the end of the
        // list, so with a player present each id equals the position in characters.
        player->Init(0);
        characters.push_back(player);
    }
    const DataManager* data = DataManager::Ins();
    const int level = data ? data->gameData.snowbrawl_LevelIndex : 0;
    const int active = BotCountForLevel(level, int(bots.size()));
    for (int j = 0; j < int(bots.size()); ++j) {
        Bot* bot = bots[size_t(j)];
        if (j >= active) {
            bot->Owner()->SetActive(false);
            continue;
        }
        // A bot without a spawn point stays where it was placed.
        if (j < int(spawnPoints.size()) && spawnPoints[size_t(j)])
            bot->charPivot->SetPosition(spawnPoints[size_t(j)]->Position());
        bot->Init(j + 1);
        // Each draw is independent, so two bots can get the same name.
        if (!nameArray.empty())
            bot->SetName(nameArray[size_t(std::uniform_int_distribution<int>(0, int(nameArray.size()) - 1)(random))]);
        characters.push_back(bot);
        botActives.push_back(bot);
    }
}

void GameManagerSnowbrawl::StartGame() {
    ArenaCameraManager* camera = ArenaCameraManager::Instance.Get();
    const pf::Ref<GameManagerSnowbrawl> self(this);
    // The opening steps wait for the camera, hence the Ref to this manager. The screen gets its
    // characters before the level starts, and the bots begin to patrol last.
    auto begin = [self] {
        GameManagerSnowbrawl* game = self.Get();
        if (!game) return;
        UIManager* ui = UIManager::Ins();
        if (auto* screen = ui ? ui->OpenUI<CanvasGameplaySnowbrawl>(UICanvasID::GameplaySnowbrawl) : nullptr)
            screen->SetCharacters(game->characters);
        if (LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get()) level->StartLevel();
        for (Bot* bot : game->botActives) {
            bot->SwitchState(&bot->patrolState);
            bot->ActiveIndicator(true);
        }
    };
    // With no camera manager the match begins at once.
    if (camera) camera->SwitchToFollowVC(std::move(begin));
    else begin();
}

void GameManagerSnowbrawl::DisableIndicator() {
    for (Bot* bot : botActives) bot->ActiveIndicator(false);
}
