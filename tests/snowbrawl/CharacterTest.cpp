// Characters: growth and speed, throwing, hits, rams, knock-downs, scoring and the scoreboard.
#include "tests/snowbrawl/ArenaFixture.h"

#include "platform/ui/Text.h"
#include "runner/Human.h"
#include "shell/GameHooks.h"
#include "snowbrawl/HumanHolder.h"
#include "snowbrawl/BallHolder.h"
#include "snowbrawl/CharacterScore.h"
#include "snowbrawl/SnowBall.h"

#include <glm/geometric.hpp>

namespace {

// Stages encounters between the player and a bot and checks speed and size, throws, rams, falls
// and points, then the scoreboard's rows and labels. Arena() holds the characters and parks the
// bots far off the field, so a test brings in the one it needs with Place(). Most hits come from
// collisions while frames run, so tests wait with RunUntil or a bounded loop and then read scores
// and falls. ClearThrown() and ThrownBalls() search the scene anew on each call and leave held
// snowballs alone. The scoreboard tests load their own levels.
class Characters : public ArenaTest {
protected:
    // A match with `bots` bots, all held; the player at the south facing north.
    void Arena(int level = 0) {
        Load(level);
        HoldAll();
        Start();
        Place(ThePlayer(), 0.f, -5.f, 0.f);
        for (Bot* b : Game()->botActives) Place(b, 0.f, 40.f, 180.f);  // out of the way
        Frames(1);
    }
    // Snowballs in flight gone (a thrown one would hit someone).
    void ClearThrown() {
        for (SnowBall* b : engine.FindObjectsOfType<SnowBall>())
            if (b->IsThrown()) b->DestroySelf();
    }
    int ThrownBalls() {
        int n = 0;
        // IsThrown() adds 1 for a snowball in flight and 0 for one still held.
        for (SnowBall* b : engine.FindObjectsOfType<SnowBall>()) n += b->IsThrown();
        return n;
    }
};

TEST_F(Characters, PowerSetsSpeedAndLookAndStopsGrowingTheLookAtTwenty) {
    Arena();
    Player* p = ThePlayer();
    p->SetPower(10);
    // Speed falls in a straight line to two thirds at power 20. At 10, half way, it has lost half
    // of that third: 1 - 0.5 / 3, about 0.83.
    EXPECT_FLOAT_EQ(p->MoveSpeed(), p->moveSpeed * (1.f - 0.5f / 3.f));
    EXPECT_FLOAT_EQ(p->ballPivot->LocalScale().x, 2.f);
    EXPECT_FLOAT_EQ(p->charTf->LocalPosition().z, -1.4f);
    p->SetPower(19);
    // Kept to be compared exactly with the look at 20: speed still changes on that step, the look
    // no longer does.
    const pf::Vec3 look = p->ballPivot->LocalScale();
    p->SetPower(20);
    EXPECT_FLOAT_EQ(p->MoveSpeed(), p->moveSpeed * 2.f / 3.f);
    EXPECT_FLOAT_EQ(p->RotSpeed(), p->rotSpeed * 2.f / 3.f);
    EXPECT_EQ(p->ballPivot->LocalScale(), look) << "the look stays that of power 19";
    // 35 must give the same speed as 20, so the slowdown is capped and a huge snowball never stops
    // its owner.
    p->SetPower(35);
    EXPECT_FLOAT_EQ(p->MoveSpeed(), p->moveSpeed * 2.f / 3.f);
    p->SetPower(0);
    EXPECT_FLOAT_EQ(p->ballPivot->LocalScale().x, 1.f);
    EXPECT_FLOAT_EQ(p->humanHolderTf->LocalPosition().z, -0.9f);
}

TEST_F(Characters, ATapWithoutMovingThrowsWithoutWalking) {
    Arena();
    const pf::Vec3 before = ThePlayer()->charPivot->Position();
    ASSERT_TRUE(ThePlayer()->HaveBall());
    backend.Press(pf::Vec2(540.f, 700.f));
    Frames(3);
    backend.Release();
    // The release is acted on in the frame that follows it.
    Frames(1);
    EXPECT_FALSE(ThePlayer()->HaveBall());
    EXPECT_EQ(ThePlayer()->Power(), 0);
    EXPECT_EQ(ThrownBalls(), 1);
    // Compared exactly, so even a tiny drift during the three frames of pressing fails.
    EXPECT_EQ(ThePlayer()->charPivot->Position(), before);
}

// A press that begins on a button belongs to the button. If it also reached the player, the
// release would throw as in the test above.
TEST_F(Characters, ATapOnTheSettingsButtonNeitherWalksNorThrows) {
    Arena();
    // The settings button, top left at the 1080×1920 reference (y up from the bottom).
    backend.Press(pf::Vec2(160.f, 1920.f - 170.f));
    Frames(2);
    backend.Release();
    Frames(1);
    EXPECT_TRUE(ThePlayer()->HaveBall());
    EXPECT_EQ(ThrownBalls(), 0);
}

TEST_F(Characters, DraggingWalksTheWayOfTheDragAtTheSameSpeedHoweverFar) {
    Arena();
    const float speed = ThePlayer()->MoveSpeed();
    // A short and a long drag have to cover the same ground: the drag gives a direction, not a
    // speed.
    for (const float far : {60.f, 400.f}) {
        Place(ThePlayer(), 0.f, -5.f, 0.f);
        backend.Press(pf::Vec2(540.f, 700.f));
        // One step with the pointer still down at its first place, so that the later move is
        // measured from there as a drag.
        backend.Step();
        backend.MoveTo(pf::Vec2(540.f + far, 700.f));
        Frames(30);
        const pf::Vec3 at = ThePlayer()->charPivot->Position();
        EXPECT_GT(at.x, 0.f);
        EXPECT_NEAR(at.z, -5.f, 1e-3f);
        // 30 frames are half a second of walking. The tolerance is one and a half frames' worth,
        // enough for the walk to begin or end a frame off.
        EXPECT_NEAR(at.x, speed * 30.f / 60.f, speed / 60.f * 1.5f) << "drag of " << far;
        backend.Release();
        Frames(1);
    }
}

TEST_F(Characters, TheWallStopsThePlayerAndItSlidesAlongIt) {
    Arena();
    Place(ThePlayer(), 7.f, 0.f, 90.f);
    backend.Press(pf::Vec2(540.f, 700.f));
    backend.Step();
    backend.MoveTo(pf::Vec2(740.f, 900.f));  // north-east, into the east wall
    Frames(120);
    const pf::Vec3 at = ThePlayer()->charPivot->Position();
    // The wall is met by a cast of kWallCastRadius around the player, so its centre stops that far
    // short of 9.6, with 0.2 to spare for the last step.
    EXPECT_LT(at.x, 9.6f - Player::kWallCastRadius + 0.2f) << "kept inside";
    // Only the part of the motion into the wall is lost. Stopping dead would leave z near its
    // start of 0.
    EXPECT_GT(at.z, 3.f) << "slid north along the wall";
    backend.Release();
}

// A thrown snowball from the player towards a bot standing `distance` ahead.
TEST_F(Characters, AThrownSnowballKnocksTheBodyDownAndScoresForTheThrower) {
    Arena();
    Bot* bot = BotAt(0);
    bot->ShootTheBall();  // its own snowball out of the way: the body is hit
    ClearThrown();
    Place(bot, 0.f, 1.f, 180.f);
    Frames(1);
    ThePlayer()->ShootTheBall();
    ASSERT_TRUE(backend.RunUntil([&] { return bot->IsFall(); }, 120));
    EXPECT_EQ(ThePlayer()->Score(), 1);
    EXPECT_EQ(bot->Score(), 0);
    EXPECT_TRUE(bot->HaveProtection());
    EXPECT_FALSE(bot->HaveBall());
    EXPECT_EQ(bot->knockDownCount, 1);
    EXPECT_EQ(Level()->EarnedMoney, Bot::kTakedownCoins) << "a bot taken down by the player pays";
    // Time for the destroyed snowball to leave the scene before the count.
    Frames(2);
    EXPECT_EQ(ThrownBalls(), 0) << "the snowball is gone";
}

TEST_F(Characters, AThrownSnowballBreaksAHeldOneWhateverItsPower) {
    Arena();
    Bot* bot = BotAt(0);
    // The bot is far stronger, 10 against 3, so comparing powers would spare it. Only two held
    // snowballs are compared, as the Ramming cases show; a thrown one breaks what it meets.
    bot->SetPower(10);
    Place(bot, 0.f, 3.f, 180.f);
    ThePlayer()->SetPower(3);
    Frames(1);
    ThePlayer()->ShootTheBall();
    ASSERT_TRUE(backend.RunUntil([&] { return bot->IsFall(); }, 120));
    EXPECT_FALSE(bot->HaveBall());
    EXPECT_EQ(bot->Power(), 0);
    EXPECT_EQ(ThePlayer()->Score(), 1);
}

TEST_F(Characters, AProtectedBodyIsNotHitButItsHeldSnowballStillBreaks) {
    Arena();
    Bot* bot = BotAt(0);
    // Protection covers the body alone. The bot faces the player with its snowball in front, so
    // that is what gets hit, and losing it still means a fall and a point.
    bot->SetHaveProtection(true);
    Place(bot, 0.f, 3.f, 180.f);
    Frames(1);
    ThePlayer()->ShootTheBall();
    ASSERT_TRUE(backend.RunUntil([&] { return bot->IsFall(); }, 120));
    EXPECT_EQ(ThePlayer()->Score(), 1);
}

TEST_F(Characters, TwoThrownSnowballsDestroyEachOtherAndNobodyScores) {
    Arena();
    Bot* bot = BotAt(0);
    // 11 units apart and facing each other, so the two snowballs meet in the open before either
    // reaches a body.
    Place(bot, 0.f, 6.f, 180.f);
    Frames(1);
    ThePlayer()->ShootTheBall();
    bot->ShootTheBall();
    ASSERT_TRUE(backend.RunUntil([&] { return ThrownBalls() == 0; }, 120));
    EXPECT_EQ(ThePlayer()->Score(), 0);
    EXPECT_EQ(bot->Score(), 0);
    EXPECT_FALSE(bot->IsFall());
    EXPECT_FALSE(ThePlayer()->IsFall());
}

TEST_F(Characters, ASnowballNeverScoresAgainstItsOwnThrower) {
    Arena();
    ThePlayer()->ShootTheBall();
    // The search returns whichever snowball it finds first and the bot still holds one, so the
    // IsThrown check below makes sure this is the player's.
    SnowBall* ball = engine.FindObjectOfType<SnowBall>();
    ASSERT_NE(ball, nullptr);
    ASSERT_TRUE(ball->IsThrown());
    // The player gets a new snowball and runs into its own flying one.
    ThePlayer()->CollectSnow();
    ASSERT_TRUE(ThePlayer()->HaveBall());
    // Stopped in mid-air, so the player can be moved onto it at known distances.
    ball->speed = 0.f;
    const pf::Vec3 at = ball->GetTransform()->Position();
    // Approached in two steps, from 1 and then 0.5 behind, with frames after each so that contact
    // can register. Neither the held snowball nor the body may react to it.
    Place(ThePlayer(), at.x, at.z - 1.f, 0.f);
    Frames(3);
    Place(ThePlayer(), at.x, at.z - 0.5f, 0.f);
    Frames(3);
    EXPECT_FALSE(ThePlayer()->IsFall());
    EXPECT_TRUE(ThePlayer()->HaveBall());
    EXPECT_EQ(ThePlayer()->Score(), 0);
}

TEST_F(Characters, RammingABodyKnocksItDown) {
    Arena();
    Bot* bot = BotAt(0);
    // With no snowball in front of the bot, the ram meets its body instead of comparing two held
    // snowballs.
    bot->ShootTheBall();
    ClearThrown();
    Place(bot, 0.f, 3.f, 180.f);
    Frames(1);
    // The player is moved 0.1 per frame from z -2, short enough steps not to jump over the bot at
    // 3. The bound of 100 ends the loop if nothing happens, and the check after it then fails.
    for (int i = 0; i < 100 && !bot->IsFall(); ++i) {
        Place(ThePlayer(), 0.f, -2.f + 0.1f * float(i), 0.f);
        Frames(1);
    }
    EXPECT_TRUE(bot->IsFall());
    EXPECT_EQ(ThePlayer()->Score(), 1);
    EXPECT_TRUE(ThePlayer()->HaveBall()) << "a ram keeps the snowball";
}

// The powers before the ram, then who falls and what each one has scored after it.
struct RamCase {
    int player, bot;
    bool playerFalls, botFalls;
    int playerScore, botScore;
};

class Ramming : public Characters, public ::testing::WithParamInterface<RamCase> {};

TEST_P(Ramming, HeldSnowballsBreakTheWeakerOrBothWhenEqual) {
    const RamCase c = GetParam();
    Arena();
    Bot* bot = BotAt(0);
    ThePlayer()->SetPower(c.player);
    bot->SetPower(c.bot);
    Place(bot, 0.f, 3.f, 180.f);
    Frames(1);
    for (int i = 0; i < 100 && !bot->IsFall() && !ThePlayer()->IsFall(); ++i) {
        Place(ThePlayer(), 0.f, -2.f + 0.1f * float(i), 0.f);
        Frames(1);
    }
    // The loop stops at the first fall. One more frame lets the other side's fall show too when
    // the powers are equal.
    Frames(1);
    EXPECT_EQ(ThePlayer()->IsFall(), c.playerFalls);
    EXPECT_EQ(bot->IsFall(), c.botFalls);
    EXPECT_EQ(ThePlayer()->Score(), c.playerScore);
    EXPECT_EQ(bot->Score(), c.botScore);
    // Exactly one knock-down each, although both snowballs take part in the same collision: one
    // ram must not count twice.
    EXPECT_EQ(ThePlayer()->knockDownCount, c.playerFalls ? 1 : 0);
    EXPECT_EQ(bot->knockDownCount, c.botFalls ? 1 : 0);
}

// Stronger player, stronger bot, then a draw: at 4 against 4 both fall and neither scores.
INSTANTIATE_TEST_SUITE_P(Powers, Ramming,
                         ::testing::Values(RamCase{5, 2, false, true, 1, 0}, RamCase{2, 5, true, false, 0, 1},
                                           RamCase{4, 4, true, true, 0, 0}));

TEST_F(Characters, AKnockDownPushesFourUnitsWithinTheArenaLiesTwoSecondsAndProtectsFive) {
    Arena();
    Bot* bot = BotAt(0);
    // The push leads away from the player, so east: 7 + 4 would be 11, beyond the limit of 8.5,
    // and the clamp has to act.
    Place(bot, 7.f, 0.f, -90.f);
    Place(ThePlayer(), 5.f, 0.f, 90.f);
    Frames(1);
    // Called directly, so the times below count from this moment and not from a collision some
    // frames later.
    bot->HumanDown(ThePlayer());
    Seconds(1.f);
    EXPECT_NEAR(bot->charPivot->Position().x, Character::kArenaLimit, 1e-3f) << "pushed east, clamped to 8.5";
    EXPECT_TRUE(bot->IsFall());
    Seconds(1.1f);
    EXPECT_FALSE(bot->IsFall()) << "up after 2 s";
    EXPECT_TRUE(bot->HaveProtection());
    EXPECT_TRUE(bot->protectionObj->ActiveSelf());
    // 5.1 s since the knock-down. Protection runs from the fall and not from standing up, which
    // leaves about 3 s of it on foot.
    Seconds(3.f);
    EXPECT_FALSE(bot->HaveProtection()) << "protection ends at 5 s";
    EXPECT_FALSE(bot->protectionObj->ActiveSelf());
}

TEST_F(Characters, KnockedDownCharactersNeitherWalkNorCollect) {
    Arena();
    ThePlayer()->HumanDown(BotAt(0));
    EXPECT_FALSE(ThePlayer()->ballHolder->IsCanCollect());
    const int power = ThePlayer()->Power();
    // Collecting while down must change nothing, neither growing the power nor handing out a new
    // snowball.
    ThePlayer()->CollectSnow();
    EXPECT_EQ(ThePlayer()->Power(), power);
    EXPECT_FALSE(ThePlayer()->HaveBall());
    EXPECT_EQ(BotAt(0)->Score(), 0) << "HumanDown alone scores nothing: the hit does";
    EXPECT_EQ(Level()->EarnedMoney, 0) << "a player knocked down pays nothing";
}

TEST_F(Characters, TheShopsExitHookRebuildsThePlayersRiderFromTheSavedChoice) {
    Arena();
    // The choice is saved before the hook runs, because the hook reads it to build the new rider.
    Record().curAplhabet = ItemId::K;
    // A Ref reads as null once its object is destroyed, so it can show that the old rider is gone.
    // A plain pointer would just dangle.
    const pf::Ref<pf::GameObject> old(ThePlayer()->human->Owner());
    GameHooks::Call(GameHooks::changeSnowbrawlHuman);
    Frames(1);
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(ThePlayer()->humanHolder->HumanId, int(ItemId::K));
    EXPECT_NE(ThePlayer()->human, nullptr);
}

TEST_F(Characters, SnowWithoutASnowballGivesANewOneAtTheSamePower) {
    Arena();
    ThePlayer()->ShootTheBall();
    ThePlayer()->SetPower(0);
    // The first snow only replaces the missing snowball and leaves the power at 0. The second
    // finds one in hand and grows it to 1.
    ThePlayer()->CollectSnow();
    EXPECT_TRUE(ThePlayer()->HaveBall());
    EXPECT_EQ(ThePlayer()->Power(), 0);
    ThePlayer()->CollectSnow();
    EXPECT_EQ(ThePlayer()->Power(), 1);
}

TEST(ScoreRow, NamesLongerThanSevenShowFiveLettersAndTwoDots) {
    struct Case { const char* name; const char* shown; };
    // Length is counted in letters, not bytes: É and ï take two bytes each in UTF-8, yet the
    // result keeps five whole letters. Seven letters still fit, eight are cut.
    for (const Case c : {Case{"Charlott", "Charl.."}, {"Charlot", "Charlot"}, {"Mia", "Mia"}, {"Éloïse Dupont", "Éloïs.."}})
        EXPECT_EQ(CharacterScore::ShortName(c.name), c.shown) << c.name;
}

class Scoreboard : public ArenaTest {};

TEST_F(Scoreboard, RowsRankByPointsAndTiesKeepTheLowerIndexAhead) {
    // Level 2 has three bots, so four rows with the player are in use and the fifth stays hidden.
    Load(2);
    HoldAll();
    Start();
    CanvasGameplaySnowbrawl* board = Match();
    ASSERT_EQ(board->scoreActives.size(), 4u);
    EXPECT_FALSE(board->characterScores[4]->Owner()->ActiveSelf());
    EXPECT_EQ(board->scoreActives[0]->nameTmp->GetText(), "You");
    // `ranks` is listed by row, not by place, and counts from 0: {1, 2, 0, 3} puts row 2 first and
    // row 0 second.
    struct Step { int id, score; std::vector<int> ranks; };
    // Points carry over from step to step. At the end rows 0 to 3 have 1, 2, 1 and 2, so row 1
    // leads row 3, then row 0 leads row 2: {2, 0, 3, 1}.
    const Step steps[] = {
        {2, 1, {1, 2, 0, 3}},
        {0, 1, {0, 2, 1, 3}},  // tie with bot 2: the player (index 0) stays ahead
        {3, 2, {1, 3, 2, 0}},
        {1, 2, {2, 0, 3, 1}},  // equal 2s: bot 1 ahead of bot 3
    };
    for (const Step& s : steps) {
        board->UpdateScoreBoard(s.id, s.score);
        for (int r = 0; r < 4; ++r) EXPECT_EQ(board->scoreActives[size_t(r)]->Rank(), s.ranks[size_t(r)]) << "row " << r;
    }
    // Ranks count from 0 but are shown from 1, so row 3 at rank 1 reads "2.".
    EXPECT_EQ(board->scoreActives[3]->rankTmp->GetText(), "2.");
    // Rows slide to their new place, so the position is read only after the slide has finished.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(board->scoreActives[0]->rt->AnchoredPosition().y, -80.f) << "rank 2 slides to −40 × 2";
}

TEST_F(Scoreboard, ComboBadgeFromTheSecondPointAndKillWords) {
    Load(0);
    HoldAll();
    Start();
    CanvasGameplaySnowbrawl* board = Match();
    ThePlayer()->ScoreAPoint();
    EXPECT_FALSE(board->comboTf->Owner()->ActiveSelf());
    ThePlayer()->ScoreAPoint();
    EXPECT_TRUE(board->comboTf->Owner()->ActiveSelf());
    EXPECT_EQ(board->comboTmp->GetText(), "x2");
    // Being knocked down ends the player's run of points, so the next badge would need two new
    // ones.
    ThePlayer()->HumanDown(BotAt(0));
    EXPECT_EQ(board->combo, 0);
    EXPECT_FALSE(board->comboTf->Owner()->ActiveSelf());
    struct Case { int before; const char* word; };
    // The argument is the number of kills before this one, so 2 stands for the third. The words
    // don't rise steadily: 3 and 4 fall back to the plain one, and from 6 up the last one stays.
    for (const Case c : {Case{0, "击杀"}, {1, "击杀"}, {2, "三杀"}, {3, "击杀"}, {4, "击杀"}, {5, "dominating"}, {6, "legendary"}, {9, "legendary"}})
        EXPECT_EQ(CanvasGameplaySnowbrawl::KillText(c.before), c.word) << c.before;
    struct Height { int level; float height; };
    // 20 more for each level from 62, that is for each extra bot's row. Level 4 gives 62 + 80 =
    // 142, and later levels stay there as no more bots are added.
    for (const Height h : {Height{0, 62.f}, {1, 82.f}, {2, 102.f}, {3, 122.f}, {4, 142.f}, {7, 142.f}})
        EXPECT_FLOAT_EQ(CanvasGameplaySnowbrawl::ScoreBoardHeight(h.level), h.height);
}

TEST_F(Scoreboard, TheStickFollowsTheDragUpToSeventy) {
    Load(0);
    HoldAll();
    Start();
    backend.Press(pf::Vec2(300.f, 500.f));
    backend.Step();
    backend.MoveTo(pf::Vec2(500.f, 500.f));
    Frames(2);
    const pf::Vec2 stick = Match()->stickTransform->AnchoredPosition();
    // The drag is 200 long but the stick stops at 70, keeping its direction.
    EXPECT_NEAR(stick.x, 70.f, 1e-3f);
    EXPECT_NEAR(stick.y, 0.f, 1e-3f);
    EXPECT_TRUE(Match()->joystickTransform->Owner()->ActiveSelf());
    backend.Release();
    Frames(1);
    EXPECT_FALSE(Match()->joystickTransform->Owner()->ActiveSelf());
}

}  // namespace
