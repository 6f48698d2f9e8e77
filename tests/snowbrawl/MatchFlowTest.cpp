// The match flow: bots by level, the clock, the end of the match, the revive, the snow grid.
#include "tests/snowbrawl/ArenaFixture.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "snowbrawl/CanvasEndGameSnowbrawl.h"
#include "snowbrawl/CanvasReviveSnowbrawl.h"
#include "snowbrawl/Snow.h"
#include "snowbrawl/SnowSpawner.h"

namespace {

// Follows a match from the level's set-up through the clock to the result or the revive, and
// checks how snow piles are laid out and grow back. Time passes only as the tests step frames, so
// they wait for a state with RunUntil or run a set number of seconds. To finish quickly, MatchEnd
// sets the scores and cuts the clock short instead of playing. A loss leads to the revive first
// and to the result only after it is refused, fails or has been used.
TEST(SnowbrawlLevels, BotCountsByLevelIndex) {
    struct Case { int level, bots; };
    // One bot more than the level index, up to the limit given as second argument: level 4 reaches
    // 5 and level 9 stays there.
    for (const Case c : {Case{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {9, 5}})
        EXPECT_EQ(GameManagerSnowbrawl::BotCountForLevel(c.level, 5), c.bots) << "level " << c.level;
}

class MatchFlow : public ArenaTest {};

class LevelSetUp : public ArenaTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelSetUp, TheSceneSetsUpTheLevelsBotsAndOnlyThoseTakePart) {
    const int level = GetParam();
    Load(level);
    const int expected = GameManagerSnowbrawl::BotCountForLevel(level, 5);
    ASSERT_EQ(int(Game()->botActives.size()), expected);
    // The player comes first in the list and the bots after it, which is why bot j has id j + 1.
    EXPECT_EQ(int(Game()->characters.size()), expected + 1);
    EXPECT_EQ(Game()->characters[0], ThePlayer());
    // Goes over all the scene's bots, not just the active ones, so that the spare ones are shown
    // to be switched off.
    for (size_t i = 0; i < Game()->bots.size(); ++i)
        EXPECT_EQ(Game()->bots[i]->Owner()->ActiveSelf(), int(i) < expected) << "bot " << i;
    for (int j = 0; j < expected; ++j) {
        EXPECT_EQ(BotAt(j)->id, j + 1);
        EXPECT_FALSE(BotAt(j)->Name().empty());
        EXPECT_EQ(BotAt(j)->charPivot->Position(), Game()->spawnPoints[size_t(j)]->Position());
    }
    EXPECT_TRUE(IsOpen(UICanvasID::HomeSnowbrawl));
    EXPECT_FALSE(Level()->IsPlaying()) << "the clock waits for the start button";
}

// The smallest level, the last below the limit, the one that reaches it and one well beyond.
INSTANTIATE_TEST_SUITE_P(Levels, LevelSetUp, ::testing::Values(0, 3, 4, 9));

TEST_F(MatchFlow, TheClockShowsThirtyCountsDownInWaitsAndEndsAtZero) {
    Load(0);
    HoldAll();
    Start();
    EXPECT_EQ(Match()->clockTMP->GetText(), "30");
    EXPECT_FLOAT_EQ(Match()->progressImg->fillAmount, 1.f);
    EXPECT_TRUE(IsOpen(UICanvasID::GameplaySnowbrawl));
    // The clock counts whole waits of 0.02 s of game time.
    ASSERT_TRUE(backend.RunUntil([&] { return Level()->timeCounter < 0.99f; }, 60 * 60));  // the last second on show
    // With under a second left the clock still reads 1. It turns to 0 only when the match ends.
    EXPECT_EQ(Match()->clockTMP->GetText(), "1");
    ASSERT_TRUE(backend.RunUntil([&] { return !Level()->IsPlaying(); }, 600));
    EXPECT_EQ(Match()->clockTMP->GetText(), "0");
    EXPECT_FALSE(BotAt(0)->indicatorObj->ActiveSelf()) << "indicators hide at the end";
}

TEST_F(MatchFlow, StartPressedBeforeTheCamerasFirstFrameStillBlendsAndStarts) {
    // Without settling, the camera hasn't had a frame when start is pressed. The blend must still
    // finish, since play begins only after it.
    Load(0, /*settle=*/false);
    Game()->Init();  // what the first frame does, then start at once
    Home()->ButtonStart();
    EXPECT_TRUE(backend.RunUntil([&] { return Level()->IsPlaying(); }, 600));
}

TEST_F(MatchFlow, PausingHoldsTheClock) {
    Load(0);
    HoldAll();
    Start();
    Frames(10);
    const float before = Level()->timeCounter;
    // The clock runs on game time, so 120 frames at scale 0 must not take anything off it.
    engine.Clock().timeScale = 0.f;
    Frames(120);
    EXPECT_FLOAT_EQ(Level()->timeCounter, before);
    engine.Clock().timeScale = 1.f;
    // Shows that the clock was held and not ended: its wait goes on once time runs again.
    Frames(10);
    EXPECT_LT(Level()->timeCounter, before);
}

// A finished match as the player last scored: `playerScore` against one bot's `botScore`.
class MatchEnd : public ArenaTest {
protected:
    void PlayTo(int playerScore, int botScore) {
        Load(0);
        HoldAll();
        Start();
        // Scores go in before the clock is cut, so the ranking is already up to date when the
        // match ends and picks win or loss.
        ThePlayer()->SetScore(playerScore);
        BotAt(0)->SetScore(botScore);
        // Less than one wait of 0.02 s, so the next tick ends the match.
        Level()->timeCounter = 0.01f;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(backend.RunUntil([&] { return !Level()->IsPlaying(); }, 60));
    }
    bool AfterOneSecondOpens(UICanvasID id) {
        Seconds(0.9f);
        // Opening early counts as a failure too: the canvas must be closed at 0.9 s and open
        // within the next 20 frames, about a third of a second.
        if (IsOpen(id)) return false;
        return backend.RunUntil([&] { return IsOpen(id); }, 20);
    }
};

TEST_F(MatchEnd, AWinRaisesTheLevelIndexAndShowsTheResultWithTheBonus) {
    PlayTo(2, 1);
    // Raised as soon as the match ends, before the result canvas opens.
    EXPECT_EQ(Record().snowbrawl_LevelIndex, 1);
    ASSERT_TRUE(AfterOneSecondOpens(UICanvasID::EndGameSnowbrawl));
    auto* end = UIManager::Ins()->GetUICanvas<CanvasEndGameSnowbrawl>(UICanvasID::EndGameSnowbrawl);
    EXPECT_TRUE(end->isWin);
    EXPECT_EQ(end->rankTmp->GetText(), "#1");
    EXPECT_EQ(end->scoreTmp->GetText(), "你分数: 2");
    EXPECT_EQ(end->bonusTmp->GetText(), "额外奖励: 50 $");
    EXPECT_EQ(Level()->EarnedMoney, CanvasEndGameSnowbrawl::kWinBonus) << "the bonus counts as earned";
    EXPECT_FALSE(IsOpen(UICanvasID::ReviveSnowbrawl));
}

TEST_F(MatchEnd, ATieOnPointsKeepsThePlayerAheadAndWins) {
    PlayTo(3, 3);
    // GetPlayerRank() counts from 0, so first place is 0 here and "#1" on the canvas.
    EXPECT_EQ(Match()->GetPlayerRank(), 0);
    EXPECT_EQ(Record().snowbrawl_LevelIndex, 1);
}

TEST_F(MatchEnd, AMatchInWhichNobodyScoresRanksEveryoneByTheTieRule) {
    PlayTo(0, 0);
    EXPECT_EQ(Match()->GetPlayerRank(), 0) << "never the unset rank -1 (\"#0\")";
    ASSERT_TRUE(AfterOneSecondOpens(UICanvasID::EndGameSnowbrawl));
    auto* end = UIManager::Ins()->GetUICanvas<CanvasEndGameSnowbrawl>(UICanvasID::EndGameSnowbrawl);
    EXPECT_EQ(end->rankTmp->GetText(), "#1");
}

TEST_F(MatchEnd, ALossOffersTheReviveOnceWithoutRaisingTheLevel) {
    PlayTo(1, 2);
    EXPECT_EQ(Record().snowbrawl_LevelIndex, 0);
    ASSERT_TRUE(AfterOneSecondOpens(UICanvasID::ReviveSnowbrawl));
    EXPECT_FALSE(IsOpen(UICanvasID::EndGameSnowbrawl));
}

TEST_F(MatchEnd, ReviveTakenPlaysFifteenMoreSecondsAndASecondLossGoesToTheResult) {
    PlayTo(1, 2);
    ASSERT_TRUE(AfterOneSecondOpens(UICanvasID::ReviveSnowbrawl));
    // Noted before the video, to show that the revived match goes on from where the player stood.
    const pf::Vec3 where = ThePlayer()->charPivot->Position();
    UIManager::Ins()->GetUICanvas<CanvasReviveSnowbrawl>(UICanvasID::ReviveSnowbrawl)->ButtonRevive();
    EXPECT_TRUE(pf::AdNetwork::Get().IsShowingFullScreen()) << "the rewarded video plays";
    // Up to 30 s of frames, as play resumes only when the video has been watched to its end.
    ASSERT_TRUE(backend.RunUntil([&] { return Level()->IsPlaying(); }, 60 * 30)) << "watched to its end";
    EXPECT_FALSE(IsOpen(UICanvasID::ReviveSnowbrawl));
    EXPECT_TRUE(Level()->isRevived);
    EXPECT_EQ(Match()->clockTMP->GetText(), "15");
    // The bar is measured against the full 30 s even after a revive: 15 / 30 = 0.5.
    EXPECT_FLOAT_EQ(Match()->progressImg->fillAmount, 0.5f);
    EXPECT_EQ(ThePlayer()->Score(), 1) << "scores stay";
    EXPECT_EQ(ThePlayer()->charPivot->Position(), where);
    // The scores are still 1 against 2, so this is a second loss. `isRevived` is now set, which
    // sends it to the result without another offer.
    Level()->timeCounter = 0.01f;
    ASSERT_TRUE(backend.RunUntil([&] { return !Level()->IsPlaying(); }, 60));
    ASSERT_TRUE(AfterOneSecondOpens(UICanvasID::EndGameSnowbrawl));
    EXPECT_FALSE(IsOpen(UICanvasID::ReviveSnowbrawl));
    EXPECT_EQ(Record().snowbrawl_LevelIndex, 0);
}

TEST_F(MatchEnd, ReviveRefusedGoesToTheResultAndPaysNothing) {
    PlayTo(1, 2);
    ASSERT_TRUE(AfterOneSecondOpens(UICanvasID::ReviveSnowbrawl));
    auto* revive = UIManager::Ins()->GetUICanvas<CanvasReviveSnowbrawl>(UICanvasID::ReviveSnowbrawl);
    EXPECT_FALSE(revive->nothanksObj->ActiveSelf()) << "no thanks shows after 1.5 s";
    // Just past the 1.5 s after which the refusal button appears.
    Seconds(1.6f);
    EXPECT_TRUE(revive->nothanksObj->ActiveSelf());
    revive->ButtonNoThanks();
    EXPECT_FALSE(IsOpen(UICanvasID::ReviveSnowbrawl));
    // Refusing opens the result at once, with no further second of waiting.
    ASSERT_TRUE(IsOpen(UICanvasID::EndGameSnowbrawl));
    auto* end = UIManager::Ins()->GetUICanvas<CanvasEndGameSnowbrawl>(UICanvasID::EndGameSnowbrawl);
    EXPECT_FALSE(end->isWin);
    EXPECT_EQ(end->rankTmp->GetText(), "#2");
    EXPECT_EQ(Level()->EarnedMoney, 0);
    EXPECT_FALSE(Level()->IsPlaying());
}

TEST_F(MatchEnd, AFailedReviveAdEndsTheMatchAsIfDeclined) {
    PlayTo(1, 2);
    ASSERT_TRUE(AfterOneSecondOpens(UICanvasID::ReviveSnowbrawl));
    auto* revive = UIManager::Ins()->GetUICanvas<CanvasReviveSnowbrawl>(UICanvasID::ReviveSnowbrawl);
    // A copy with one value changed, so the other settings stay. It has to be set before the
    // button asks for the video.
    pf::AdNetworkSettings failing = pf::AdNetwork::Settings();
    failing.failDisplays = true;
    pf::AdNetwork::SetSettings(failing);
    revive->ButtonRevive();
    ASSERT_TRUE(backend.RunUntil([&] { return IsOpen(UICanvasID::EndGameSnowbrawl); }, 60 * 30));
    EXPECT_FALSE(IsOpen(UICanvasID::ReviveSnowbrawl));
    EXPECT_FALSE(Level()->IsPlaying());
    // Still false, because only a video that was watched counts as a revive.
    EXPECT_FALSE(Level()->isRevived);
}

class SnowGrid : public ArenaTest {};

TEST_F(SnowGrid, PilesFillAGridCentredOnTheOrigin) {
    Load(0);
    const SnowSpawner* spawner = SnowSpawner::Ins.Get();
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->snowAmountX, 6);
    EXPECT_EQ(spawner->snowAmountZ, 6);
    ASSERT_EQ(spawner->GetTransform()->ChildCount(), 36);
    pf::Vec3 sum(0.f);
    for (const pf::Transform* t : spawner->GetTransform()->Children()) sum += t->Position();
    EXPECT_NEAR(sum.x, 0.f, 1e-3f);
    EXPECT_NEAR(sum.z, 0.f, 1e-3f);
    // Six columns centred on 0 with the first at -7.5 stand 3 apart: -7.5 is two and a half gaps
    // from the middle.
    EXPECT_NEAR(spawner->GetTransform()->Child(0)->Position().x, -7.5f, 1e-4f);
}

TEST_F(SnowGrid, APileTakenShowsAgainAfterFourAndAHalfSecondsAndCanBeTakenAfterFiveAndAHalf) {
    Load(0);
    HoldAll();
    Start();
    Snow* pile = SnowSpawner::Ins.Get()->GetTransform()->Child(0)->Owner()->GetComponent<Snow>();
    const pf::Vec3 at = pile->GetTransform()->Position();
    // Clear of the pile when the power is read, so the growth checked below comes from stepping
    // onto it.
    Place(ThePlayer(), at.x, at.z - 4.f, 0.f);
    Frames(2);
    const int power = ThePlayer()->Power();
    Place(ThePlayer(), at.x, at.z, 0.f);
    Frames(2);
    EXPECT_EQ(ThePlayer()->Power(), power + 1) << "holding a snowball, snow grows it";
    EXPECT_FALSE(pile->isSpawned);
    EXPECT_FALSE(pile->orbBlueTf->Owner()->ActiveSelf());
    // Moved off again, or the player would take the pile the moment it is ready.
    Place(ThePlayer(), at.x, at.z - 4.f, 0.f);
    // Time since the pile was taken, apart from a few frames: hidden at 4.4 s, shown at 4.6, still
    // growing at 5.4 and ready at 5.7.
    Seconds(4.4f);
    EXPECT_FALSE(pile->orbBlueTf->Owner()->ActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(pile->orbBlueTf->Owner()->ActiveSelf()) << "shown again at 4.5 s";
    EXPECT_FALSE(pile->isSpawned) << "still growing";
    Seconds(0.8f);
    EXPECT_FALSE(pile->isSpawned);
    Seconds(0.3f);
    EXPECT_TRUE(pile->isSpawned) << "ready again at 5.5 s";
    EXPECT_NEAR(pile->orbBlueTf->LocalScale().x, Snow::kFullScale, 1e-4f);
}

TEST_F(SnowGrid, NoPileCanBeTakenBeforeTheMatchStarts) {
    Load(0);
    HoldAll();
    Snow* pile = SnowSpawner::Ins.Get()->GetTransform()->Child(0)->Owner()->GetComponent<Snow>();
    const pf::Vec3 at = pile->GetTransform()->Position();
    const int power = ThePlayer()->Power();
    // The same step onto a pile that takes it in a running match. Start() hasn't been called here,
    // so the pile and the power must stay as they are.
    Place(ThePlayer(), at.x, at.z, 0.f);
    Frames(3);
    EXPECT_TRUE(pile->isSpawned);
    EXPECT_EQ(ThePlayer()->Power(), power);
}

}  // namespace
