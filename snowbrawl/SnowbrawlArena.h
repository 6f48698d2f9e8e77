#pragma once
// The Snowbrawl scene's objects as an editor would lay them out, from the arena record: sky and
// light, the snowy ground inside its walls, the snow grid, the player and the bots, the cameras
// and the match's managers. The scene builder calls it after the shared scene managers.
struct SnowbrawlContent;
class Bot;
class Player;

void BuildSnowbrawlArena(const SnowbrawlContent& content);

// The character templates (the arena places them; tests build them alone too).
Player* BuildPlayerCharacter(const SnowbrawlContent& content);
Bot* BuildBotCharacter(const SnowbrawlContent& content, int index);
