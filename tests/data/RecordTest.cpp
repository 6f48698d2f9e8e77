// The saved record: stored form, loading, migration and the data manager's save points.
#include "DataTestUtil.h"

#include "data/Catalogue.h"
#include "data/GameDataJson.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace datatest {
namespace {

using Record = Game;

// The comparison covers member order, number format and new-game values, so a change to any of
// them alters the stored text and fails here until the fixture is changed with it.
TEST_F(Record, FirstStartStoresTheNewGameRecordByteForByte) {
    DataManager* dm = MakeDataManager();
    EXPECT_EQ(dm->gameData, GameData::NewGame());
    EXPECT_FALSE(Store().HasKey("Data"));  // loading writes nothing
    dm->SaveData();
    EXPECT_EQ(StoredRecord(), ReadFixture("new_game_record.json"));
}

// Balls and characters start differently: unowned balls are at HardLock and must be earned first,
// while unowned characters are at Lock and can be unlocked directly.
TEST_F(Record, NewGameOwnsOnlyTheStartingBallAndCharacters) {
    const GameData d = GameData::NewGame();
    ASSERT_EQ(d.itemState.Count(), 48u);
    ASSERT_EQ(d.ballState.Count(), 26u);
    for (const auto& [id, state] : d.itemState.Entries()) {
        const ItemState expected =
            id == ItemId::A ? ItemState::Equiped : id == ItemId::Squid456 ? ItemState::Unlock : ItemState::Lock;
        EXPECT_EQ(state, expected) << ToString(id);
    }
    for (const auto& [id, state] : d.ballState.Entries())
        EXPECT_EQ(state, id == BallId::DefaultBall ? BallState::Equiped : BallState::HardLock) << ToString(id);
    // A new game has no gaps of its own; the migration of an older record adds them.
    EXPECT_TRUE(d.ballUnlockLevelGap.Empty());
}

TEST_F(Record, AStoredRecordIsLoadedAndSavedBackUnchanged) {
    // The values differ from those of a new game, so a member that is skipped on reading or
    // writing would show. The two ball states change together with curBall to keep a single
    // equipped ball.
    GameData d = GameData::NewGame();
    d.money = 987654;
    d.level = 41;
    d.bestDist = 123.456f;
    d.curBall = BallId::EightPool;
    d.ballState.Set(BallId::EightPool, BallState::Equiped);
    d.ballState.Set(BallId::DefaultBall, BallState::Unlock);
    d.levelCheckpointStart = {0, 1, 2, 40};
    d.notifyBall = {18};
    const std::string text = GameDataJson::Write(d);
    Store().SetString("Data", text);

    DataManager* dm = MakeDataManager();
    EXPECT_EQ(dm->gameData, d);
    dm->SaveData();
    EXPECT_EQ(StoredRecord(), text);
}

TEST_F(Record, SavingTwiceStoresIdenticalText) {
    DataManager* dm = MakeDataManager();
    dm->gameData.money = 55;
    // 0.1 has no exact binary form, so the text stays the same only if it reads back to the very
    // same float.
    dm->gameData.bestDist = 0.1f;
    dm->SaveData();
    const std::string first = StoredRecord();
    dm->SaveData();
    EXPECT_EQ(StoredRecord(), first);

    // And through a restart: a new manager loads the text and writes it back unchanged.
    Destroy(dm->Owner());
    // Destroy takes effect during the step. Without it the old manager would still be registered,
    // and the new one would remove itself as a duplicate.
    backend.Step();
    Reopen();
    MakeDataManager("next run")->SaveData();
    EXPECT_EQ(StoredRecord(), first);
}

TEST_F(Record, FloatsAreStoredInTheirShortestForm) {
    const struct {
        float value;
        const char* stored;
    } cases[] = {{0.f, "0"}, {12.5f, "12.5"}, {0.1f, "0.1"}, {87.25f, "87.25"}, {1e20f, "1e+20"}, {-3.f, "-3"}};
    for (const auto& c : cases) {
        GameData d = GameData::NewGame();
        d.bestDist = c.value;
        const std::string text = GameDataJson::Write(d);
        // The comma in the search ends the number, so "0" cannot match the beginning of "0.1".
        EXPECT_NE(text.find(std::string("\"bestDist\":") + c.stored + ","), std::string::npos) << c.stored;
        const auto back = GameDataJson::Read(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->bestDist, c.value);
    }
}

// Loading and saving play separate parts here: a load that cannot use the text starts a new game
// but leaves the text in place, and the next save replaces it after a copy has been set aside.
TEST_F(Record, UnusableStoredValuesStartANewGameAndLeaveTheTextUntilTheNextSave) {
    // Changing one digit of the key leaves a record that is valid in all other respects, so the
    // key check alone must reject it.
    const std::string foreign = [] {
        std::string t = ReadFixture("new_game_record.json");
        t.replace(t.find("10320232"), 8, "10320231");
        return t;
    }();
    // A dataKey of the wrong kind rejects the whole record, whereas a wrong kind in another member
    // costs that member only.
    const std::pair<const char*, std::string> cases[] = {
        {"foreign dataKey", foreign},
        {"empty value", ""},
        {"unparsable text", "{\"dataKey\":10320232,\"money\":"},
        {"not JSON at all", "\x01\x02garbage"},
        {"an array", "[1,2,3]"},
        {"a number", "10320232"},
        {"null", "null"},
        {"dataKey of the wrong kind", "{\"dataKey\":\"10320232\",\"money\":50}"},
    };
    for (const auto& [label, stored] : cases) {
        SCOPED_TRACE(label);
        Store().SetString("Data", stored);
        // The copy from the previous case is removed, or this one would be kept under a numbered
        // key and the checks below would look at the wrong text.
        Store().DeleteKey("DataUnreadable");
        DataManager* dm = MakeDataManager(label);
        EXPECT_EQ(dm->gameData, GameData::NewGame());
        EXPECT_EQ(StoredRecord(), stored);
        dm->SaveData();
        EXPECT_EQ(StoredRecord(), ReadFixture("new_game_record.json"));
        // The text the save replaced is kept under a key of its own (an empty value has none).
        EXPECT_EQ(Store().HasKey("DataUnreadable"), !stored.empty());
        if (!stored.empty()) {
            EXPECT_EQ(Store().GetString("DataUnreadable"), stored);
        }
        // The manager goes at once, without a frame step, so that the next case's manager is not
        // taken for a duplicate.
        pf::Engine::Current().DestroyImmediate(dm->Owner());
    }
}

// The first key already holds a different text, so the broken record goes to the one numbered 2
// and the older copy is not overwritten. The second run meets the same text, finds it already
// kept, and makes no third key.
TEST_F(Record, AnUnreadableRecordIsKeptAsideOnceWithOneWarningAndSurvivesRestarts) {
    const std::string broken = "{\"dataKey\":10320232,\"money\":98765,\"level\":";
    Store().SetString("Data", broken);
    Store().SetString("DataUnreadable", "an older unreadable record");
    {
        pf::LogCapture log;
        DataManager* dm = MakeDataManager();
        EXPECT_EQ(log.Count("unreadable"), 1);
        EXPECT_TRUE(log.Contains("DataUnreadable2"));
        // This run ends without saving, so the broken text is still the stored record when the
        // next manager loads.
        pf::Engine::Current().DestroyImmediate(dm->Owner());
    }
    // Started again before any save: the same text is not kept twice.
    Reopen();
    DataManager* dm = MakeDataManager("next run");
    dm->SaveData();
    Reopen();
    EXPECT_EQ(Store().GetString("DataUnreadable"), "an older unreadable record");
    EXPECT_EQ(Store().GetString("DataUnreadable2"), broken);
    EXPECT_FALSE(Store().HasKey("DataUnreadable3"));
    EXPECT_EQ(StoredRecord(), ReadFixture("new_game_record.json"));
}

// The two markers lie outside their enumerations, at 26 and 48, but are accepted in the two target
// members because they mean that nothing is left to unlock. The empty log shows that loading them
// is not treated as a fault.
TEST_F(Record, TheNoneLeftMarkersSurviveSaveAndReload) {
    DataManager* dm = MakeDataManager();
    dm->gameData.unlockTarget = Catalogue::kNoBall;
    dm->gameData.unlockCharacterTarget = Catalogue::kNoCharacter;
    dm->SaveData();
    const GameData saved = dm->gameData;
    Destroy(dm->Owner());
    backend.Step();
    Reopen();
    pf::LogCapture log;
    DataManager* again = MakeDataManager("next run");
    EXPECT_EQ(again->gameData, saved);
    EXPECT_EQ(again->gameData.unlockTarget, Catalogue::kNoBall);
    EXPECT_EQ(again->gameData.unlockCharacterTarget, Catalogue::kNoCharacter);
    EXPECT_TRUE(log.Lines().empty());
    // Elsewhere those values are still outside their enumerations.
    GameData d = GameData::NewGame();
    std::string text = GameDataJson::Write(d);
    // 11 is the length of the replaced text, from the opening quote to the 0. In curBall the 26 is
    // out of range, so the new-game ball is used.
    text.replace(text.find("\"curBall\":0"), 11, "\"curBall\":26");
    EXPECT_EQ(GameDataJson::Read(text)->curBall, GameData::NewGame().curBall);
}

TEST_F(Record, NoStoredValueStartsANewGame) {
    Store().DeleteKey("Data");
    EXPECT_EQ(MakeDataManager()->gameData, GameData::NewGame());
}

// Reading starts from the new-game values and overlays what the text contains, so a member added
// to the record later gets its default when an older record is loaded.
TEST_F(Record, AbsentFieldsTakeNewGameValuesAndUnknownMembersAreIgnored) {
    Store().SetString("Data", "{\"dataKey\":10320232,\"money\":77,\"someday\":[1,2],\"level\":3}");
    DataManager* dm = MakeDataManager();
    GameData expected = GameData::NewGame();
    expected.money = 77;
    expected.level = 3;
    EXPECT_EQ(dm->gameData, expected);
}

TEST_F(Record, MembersOfTheWrongKindKeepTheirNewGameValues) {
    struct Case {
        const char* member;
        const char* json;
    };
    // Each bad member sits beside a good level of 9, which must still be read. 3000000000 is
    // beyond an int and 1e300 beyond a float; 26 and 48 are one past the last ids. A list with one
    // bad element is refused whole, not shortened.
    const Case cases[] = {
        {"money", "\"lots\""},           {"money", "3000000000"},       {"money", "1.5"},
        {"isSoundOn", "1"},              {"curBall", "26"},              {"curBall", "-1"},
        {"curBackgroundColor", "9"},     {"bestDist", "\"far\""},        {"bestDist", "1e300"},
        {"notifyBall", "[1,\"x\"]"},     {"customUnlockCharacterList", "[3,48]"},
        {"itemState", "[0,1]"},          {"ballState", "{\"KeyList\":\"0\",\"ValueList\":[]}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + "=" + c.json);
        pf::LogCapture log;
        const auto d = GameDataJson::Read(std::string("{\"dataKey\":10320232,\"level\":9,\"") + c.member +
                                          "\":" + c.json + "}");
        ASSERT_TRUE(d);
        GameData expected = GameData::NewGame();
        expected.level = 9;
        EXPECT_EQ(*d, expected);
        EXPECT_TRUE(log.Contains(c.member));
    }
    // A whole number written as 5.0 is still that number.
    const auto d = GameDataJson::Read("{\"money\":5.0}");
    // The text has no dataKey and is still accepted: an absent key is not a foreign one.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->money, 5);
}

// Keys and values are paired by position up to the shorter list. Keys 0, 1, 2 with values 3, 2
// give two pairs and drop ball 2; one key with three values gives one pair. Each dictionary logs
// once.
TEST_F(Record, UnequalDictionaryListsLogAndKeepTheCompletePairs) {
    pf::LogCapture log;
    Store().SetString("Data",
                      "{\"dataKey\":10320232,\"ballState\":{\"KeyList\":[0,1,2],\"ValueList\":[3,2]},"
                      "\"itemState\":{\"KeyList\":[0],\"ValueList\":[2,1,1]}}");
    DataManager* dm = MakeDataManager();
    EXPECT_EQ(log.Count("Dictionary data serialize error"), 2);
    const std::vector<std::pair<BallId, BallState>> balls{{BallId::DefaultBall, BallState::Equiped},
                                                          {BallId::DeepOcean, BallState::Unlock}};
    // The list is not filled up to 26 balls, because an absent itemDictVer counts as current and
    // no migration runs.
    EXPECT_EQ(dm->gameData.ballState.Entries(), balls);
    const std::vector<std::pair<ItemId, ItemState>> items{{ItemId::A, ItemState::Equiped}};
    EXPECT_EQ(dm->gameData.itemState.Entries(), items);
}

// A bad pair is dropped alone, without shifting its neighbours: 99 is no ball and 7 is no ball
// state, so of the four pairs 0 with 3 and 1 with 2 remain. Ball 11 appears twice in the gaps, and
// its later 8 is ignored.
TEST_F(Record, DictionaryPairsOutsideTheCatalogueAreDropped) {
    pf::LogCapture log;
    const auto d = GameDataJson::Read("{\"ballState\":{\"KeyList\":[0,99,5,1],\"ValueList\":[3,1,7,2]},"
                                      "\"ballUnlockLevelGap\":{\"KeyList\":[11,0,11],\"ValueList\":[2,-4,8]}}");
    ASSERT_TRUE(d);
    const std::vector<std::pair<BallId, BallState>> balls{{BallId::DefaultBall, BallState::Equiped},
                                                          {BallId::DeepOcean, BallState::Unlock}};
    EXPECT_EQ(d->ballState.Entries(), balls);
    // Any int is a gap; a repeated key keeps its first value.
    const std::vector<std::pair<BallId, int>> gaps{{BallId::BaseBall, 2}, {BallId::DefaultBall, -4}};
    EXPECT_EQ(d->ballUnlockLevelGap.Entries(), gaps);
    EXPECT_TRUE(log.Contains("ballState"));
}

// Loading a version 2 record raises it to version 3 in the same call: missing characters and gaps
// are appended, Squid456 becomes owned, and balls at HardLock move to Lock, with the first two
// balls exempt.
TEST_F(Record, AnOlderCatalogueIsMigrated) {
    Store().SetString("Data", ReadFixture("record_item_dict_ver2.json"));
    const GameData& d = MakeDataManager()->gameData;

    EXPECT_EQ(d.itemDictVer, 3);
    EXPECT_EQ(d.money, 1234);
    EXPECT_EQ(d.level, 17);
    EXPECT_EQ(d.bestDist, 87.25f);
    EXPECT_TRUE(d.snowbrawl_IsTutorial);  // absent from the old record

    // Characters: the stored four first, then every missing one as Lock; Squid456 now owned.
    ASSERT_EQ(d.itemState.Count(), 48u);
    // Entries keep their stored order and additions go to the end, so the first missing character,
    // D, follows at index 4.
    EXPECT_EQ(d.itemState.Entries()[3].first, ItemId::Squid456);
    EXPECT_EQ(d.itemState.Get(ItemId::Squid456), ItemState::Unlock);
    EXPECT_EQ(d.itemState.Get(ItemId::A), ItemState::Unlock);
    EXPECT_EQ(d.itemState.Get(ItemId::B), ItemState::Equiped);
    EXPECT_EQ(d.itemState.Get(ItemId::witch), ItemState::Lock);
    EXPECT_EQ(d.itemState.Entries()[4].first, ItemId::D);

    // Balls: HardLock from RockBall on becomes Lock; DefaultBall and DeepOcean are left alone.
    ASSERT_EQ(d.ballState.Count(), 26u);
    const std::pair<BallId, BallState> expectedBalls[] = {
        {BallId::DefaultBall, BallState::Unlock}, {BallId::DeepOcean, BallState::HardLock},
        {BallId::RockBall, BallState::Lock},      {BallId::Potion, BallState::Equiped},
        {BallId::DissolveBall, BallState::Lock},  {BallId::WaterBall, BallState::Lock},
        {BallId::Universe, BallState::Lock},      {BallId::OrnateBall, BallState::Lock},
    };
    for (const auto& [id, state] : expectedBalls) EXPECT_EQ(d.ballState.Get(id), state) << ToString(id);

    // Gaps: the stored BaseBall entry kept, the other 24 added in the table's order.
    ASSERT_EQ(d.ballUnlockLevelGap.Count(), 25u);
    // The stored 9 wins over the table's own value for BaseBall, because the migration adds
    // entries but does not overwrite them.
    EXPECT_EQ(d.ballUnlockLevelGap.Entries()[0], (std::pair<BallId, int>{BallId::BaseBall, 9}));
    EXPECT_EQ(d.ballUnlockLevelGap.Entries()[1], (std::pair<BallId, int>{BallId::BasketBall, 2}));
    EXPECT_EQ(d.ballUnlockLevelGap.Entries()[24], (std::pair<BallId, int>{BallId::DiscoBall, 5}));
    // This is why there are 25 gaps for 26 balls: the starting ball is never earned by levels.
    EXPECT_FALSE(d.ballUnlockLevelGap.ContainsKey(BallId::DefaultBall));
}

// In these texts 26 is Squid456 and a stored 2 means Equiped. An equipped one stays as it is; a
// stored 0 or 3 becomes Unlock, and a record without the character ends the same way.
TEST_F(Record, MigrationKeepsAnEquippedSquid456AndOwnsAnyOther) {
    const struct {
        const char* itemState;
        ItemState squid;
    } cases[] = {
        {"{\"KeyList\":[0,26],\"ValueList\":[1,2]}", ItemState::Equiped},
        {"{\"KeyList\":[0,26],\"ValueList\":[2,0]}", ItemState::Unlock},
        {"{\"KeyList\":[0,26],\"ValueList\":[2,3]}", ItemState::Unlock},
        {"{\"KeyList\":[0],\"ValueList\":[2]}", ItemState::Unlock},  // added as Lock, then owned
    };
    for (const auto& c : cases) {
        // The version has to be written out: left out, it would take the current value and the
        // update would change nothing.
        auto d = GameDataJson::Read(std::string("{\"itemDictVer\":2,\"itemState\":") + c.itemState + "}");
        ASSERT_TRUE(d);
        d->UpdateItemDict();
        EXPECT_EQ(d->itemState.Get(ItemId::Squid456), c.squid) << c.itemState;
    }
}

// The version number alone decides. The stored record has two balls with RockBall at HardLock,
// which a migration would turn into 26 balls with RockBall at Lock.
TEST_F(Record, CurrentRecordsAndNewGamesAreNotMigrated) {
    GameData d = GameData::NewGame();
    d.UpdateItemDict();
    EXPECT_EQ(d, GameData::NewGame());  // no gaps added, nothing re-locked

    Store().SetString("Data", "{\"dataKey\":10320232,\"itemDictVer\":3,"
                              "\"ballState\":{\"KeyList\":[0,2],\"ValueList\":[3,0]}}");
    const GameData& loaded = MakeDataManager()->gameData;
    EXPECT_EQ(loaded.ballState.Count(), 2u);
    EXPECT_EQ(loaded.ballState.Get(BallId::RockBall), BallState::HardLock);
    EXPECT_TRUE(loaded.ballUnlockLevelGap.Empty());
}

TEST_F(Record, BallStatesReadBackAsTheyWereWritten) {
    // HardLock is 0 for balls but 3 for characters.
    GameData d = GameData::NewGame();
    d.ballState.Set(BallId::Pearl, BallState::Lock);
    d.ballState.Set(BallId::Donut, BallState::Unlock);
    // A stored 3 is HardLock for a character but Equiped for a ball, so reading one dictionary
    // with the other's states would change what the player owns.
    d.itemState.Set(ItemId::M, ItemState::HardLock);
    const auto back = GameDataJson::Read(GameDataJson::Write(d));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ballState.Get(BallId::Pearl), BallState::Lock);
    EXPECT_EQ(back->ballState.Get(BallId::Donut), BallState::Unlock);
    EXPECT_EQ(back->ballState.Get(BallId::Potion), BallState::HardLock);
    EXPECT_EQ(back->itemState.Get(ItemId::M), ItemState::HardLock);
    // The states set above were replaced in place, so the keys are still written in enumeration
    // order.
    EXPECT_NE(GameDataJson::Write(d).find("\"KeyList\":[0,1,2,3,4,5,6,7,8,9,10,11,12,"), std::string::npos);
}

TEST_F(Record, GoingToTheBackgroundSavesAndComingBackDoesNot) {
    DataManager* dm = MakeDataManager();
    backend.Step();
    dm->gameData.money = 300;
    engine.SendAppPause(true);
    const auto paused = GameDataJson::Read(StoredRecord());
    ASSERT_TRUE(paused);
    EXPECT_EQ(paused->money, 300);

    dm->gameData.money = 400;
    engine.SendAppPause(false);
    // The store still has 300 although the live record says 400, which shows that coming back
    // wrote nothing. The 400 found further down can therefore come only from quitting.
    EXPECT_EQ(GameDataJson::Read(StoredRecord())->money, 300);

    engine.SendAppQuit();
    EXPECT_EQ(GameDataJson::Read(StoredRecord())->money, 400);
    // Saved to the file, not only to the store's memory.
    Reopen();
    EXPECT_EQ(GameDataJson::Read(StoredRecord())->money, 400);
}

TEST_F(Record, ADuplicateDataManagerDestroysItselfWithoutTouchingTheRecord) {
    DataManager* first = MakeDataManager("first");
    first->gameData.money = 10;
    // A Ref turns false once its object is destroyed, where a plain pointer would dangle after the
    // step.
    pf::Ref<pf::GameObject> second = MakeDataManager("second")->Owner();
    backend.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(DataManager::Ins(), first);
    // Pausing triggers a save; the stored 10 shows that it came from the first manager and was not
    // overwritten by the second one's own record.
    engine.SendAppPause(true);
    EXPECT_EQ(GameDataJson::Read(StoredRecord())->money, 10);
}

TEST_F(Record, ASceneReloadReadsTheRecordAgain) {
    DataManager* dm = MakeDataManager();
    dm->gameData.level = 6;
    dm->SaveData();
    dm->gameData.level = 7;  // changed after the save point: lost with the old manager
    Destroy(dm->Owner());
    backend.Step();
    // Between two scenes there is no manager, so code running then must expect null.
    EXPECT_EQ(DataManager::Ins(), nullptr);
    EXPECT_EQ(MakeDataManager()->gameData.level, 6);
}

// Deleting empties the stored text but not the live record, so a save made now would write the 999
// back. Loading again is what brings the new-game values into memory.
TEST_F(Record, DeleteDataMakesTheNextLoadANewGame) {
    DataManager* dm = MakeDataManager();
    dm->gameData.money = 999;
    dm->SaveData();
    dm->DeleteData();
    EXPECT_EQ(StoredRecord(), "");
    EXPECT_EQ(dm->gameData.money, 999);  // the live record is unchanged
    dm->LoadData();
    EXPECT_EQ(dm->gameData, GameData::NewGame());
}

TEST_F(Record, SaveCurDataWorksWithoutAnAdapter) {
    DataManager* dm = MakeDataManager();
    // SaveCurData must work from gameData alone, without relying on dataConvert being set.
    dm->dataConvert.reset();
    dm->gameData.ticket = 3;
    dm->SaveCurData();
    EXPECT_EQ(GameDataJson::Read(StoredRecord())->ticket, 3);
}

// No Prefs object exists here, so the manager meets a closed store as it is created. It falls back
// to a new game, and the later save loses its data without stopping the program.
TEST(RecordWithoutStore, LoadsANewGameAndSaysWhy) {
    pf::Engine engine;
    pf::LogCapture log;
    DataManager* dm = pf::GameObject::Create("dm")->AddComponent<DataManager>();
    EXPECT_EQ(dm->gameData, GameData::NewGame());
    EXPECT_TRUE(log.Contains("settings store not open"));
    dm->SaveData();  // dropped, logged, no crash
}

}  // namespace
}  // namespace datatest
