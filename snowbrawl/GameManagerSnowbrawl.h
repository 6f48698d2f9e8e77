#pragma once
// The Snowbrawl scene's set-up: the snow grid, the home screen, the player and the bots of this
// level with their names, and the match start once the camera has blended to the arena. Holds
// the match's own generator, drawn from the program's seed, so a match replays the same.
#include "platform/core/Component.h"

#include <random>
#include <string>
#include <vector>

class Bot;
class Character;
class Player;

class GameManagerSnowbrawl : public pf::Behaviour {
public:
    static inline pf::Ref<GameManagerSnowbrawl> Ins;

    Player* player = nullptr;
    std::vector<Bot*> bots;
    std::vector<pf::Transform*> spawnPoints;
    std::string names;
    std::vector<std::string> nameArray;
    std::vector<Character*> characters;
    std::vector<Bot*> botActives;
    std::mt19937 random{1u};

    // Once before the scene's first frame (a second call does nothing).
    void Init();
    // The home screen's start button.
    void StartGame();
    void DisableIndicator();
    // How many bots a saved level index plays against, out of `available`.
    static int BotCountForLevel(int levelIndex, int available);

protected:
    void OnCreate() override;
    void OnStart() override { Init(); }
    void OnDestroy() override;

private:
    bool initialized_ = false;
};
