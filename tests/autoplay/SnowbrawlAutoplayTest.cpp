// The Snowbrawl bot plays matches through the real scene and the same pointer a finger uses;
// the same seed plays the same matches.
#include "tests/common/TempFolder.h"
#include "autoplay/SnowbrawlAutoplay.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "scenes/GameSystems.h"
#include "scenes/SceneList.h"
#include "shell/MiniGameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Plays a number of matches in a world of its own and returns one text line for each result, so
// that two runs can be compared as plain lists. The seed is set before the systems are built, so
// random draws made during setup follow it too. The services scene is loaded before the change to
// Snowbrawl, and the bot is created after that request.
std::vector<std::string> Play(uint64_t seed, int matches) {
    testutil::TempFolder folder;
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::Random::Seed(seed);
    auto systems = std::make_unique<scenes::GameSystems>(engine, folder.Path(), scenes::Device::Headless,
                                                         std::string(NUMROLL_SOURCE_DIR) + "/content");
    EXPECT_TRUE(systems->Ok()) << systems->Error();
    scenes::RegisterAll(engine);
    engine.LoadScene(scenes::kServicesPosition);
    engine.ProcessSceneLoads();
    MiniGameManager::Instance.Get()->ChangeScene(Scene::Snowbrawl);
    SnowbrawlAutoplay* bot = SnowbrawlAutoplay::Create(matches);
    bot->quitWhenDone = false;
    bot->onMatch = [](const SnowbrawlAutoplayResult&) {};
    // The limit grows with the matches: 3 of them get 3 * 60 * 60 * 3 = 32,400 frames.
    backend.RunUntil([&] { return bot->Done(); }, matches * 60 * 60 * 3);
    std::vector<std::string> lines;
    for (const SnowbrawlAutoplayResult& r : bot->results) lines.push_back(SnowbrawlAutoplay::Line(r));
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(int(lines.size()), matches);
    for (const SnowbrawlAutoplayResult& r : bot->results) {
        EXPECT_GE(r.rank, 1) << "every match ranks the player";
        EXPECT_GT(r.frames, 60u * 30u) << "a match lasts its clock";
    }
    systems.reset();
    return lines;
}

TEST(SnowbrawlAutoplay, TheBotPlaysMatchesAndTheSameSeedReplaysThem) {
    const auto first = Play(11, 3);
    // Runs in the same process as the first, so state left over from it would show up as a
    // difference.
    const auto again = Play(11, 3);
    EXPECT_EQ(first, again);
    int points = 0;
    // Skips the 6 characters of "score="; stoi stops at the first character that is no digit, so
    // the rest of the line does no harm.
    for (const std::string& line : first) points += std::stoi(line.substr(line.find("score=") + 6));
    EXPECT_GT(points, 0) << "the bot scores through the pointer";
}

}  // namespace
