// Money changes of the data manager and their notification.
#include "DataTestUtil.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace datatest {
namespace {

using Money = Game;

// A change that would leave the range of 0 to the largest int is refused and not announced. The
// fake variant applies the same check and notifies, but leaves the money alone: 40 with a fake 10
// stays 40, yet listeners hear 10. A change of 0 is still announced.
TEST_F(Money, ChangesAreRefusedBelowZeroAndNotifiedOtherwise) {
    struct Case {
        bool fake;
        int start;
        int amount;
        int moneyAfter;
        bool notified;
    };
    const Case cases[] = {
        {false, 40, -50, 40, false}, {false, 40, -40, 0, true}, {false, 40, 25, 65, true},
        {false, 0, 0, 0, true},      {true, 40, 10, 40, true},  {true, 40, -50, 40, false},
        {true, 40, -40, 40, true},   {false, std::numeric_limits<int>::max(), 1, std::numeric_limits<int>::max(), false},
    };
    DataManager* dm = MakeDataManager();
    std::vector<int> heard;
    dm->OnMoneyChange.Add([&](int amount) { heard.push_back(amount); });
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.fake ? "fake " : "") << c.start << " + " << c.amount);
        heard.clear();
        dm->gameData.money = c.start;
        pf::LogCapture log;
        if (c.fake) dm->ChangeMoneyFake(c.amount);
        else dm->ChangeMoney(c.amount);
        EXPECT_EQ(dm->gameData.money, c.moneyAfter);
        EXPECT_EQ(heard, c.notified ? std::vector<int>{c.amount} : std::vector<int>{});
        // The sum is taken in 64 bits because the largest int plus 1 would overflow an int; that
        // case must log something other than the negative-money message.
        if (c.start + std::int64_t(c.amount) < 0) EXPECT_TRUE(log.Contains("Error: Money cannot be negative !!?"));
        else if (!c.notified) EXPECT_FALSE(log.Lines().empty());
        else EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(Money, DisplaysThatLeaveHearNoMore) {
    DataManager* dm = MakeDataManager();
    int a = 0, b = 0;
    const auto idA = dm->OnMoneyChange.Add([&](int v) { a += v; });
    // The id is declared before Add because the listener captures it by reference and reads it
    // when called.
    Action<int>::Id idB = 0;
    idB = dm->OnMoneyChange.Add([&](int v) {
        b += v;
        dm->OnMoneyChange.Remove(idB);  // leaving from inside the notification
    });
    // The 5 reaches both listeners, the 7 only the first, and the 100 neither.
    dm->ChangeMoney(5);
    dm->ChangeMoney(7);
    dm->OnMoneyChange.Remove(idA);
    dm->ChangeMoney(100);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(dm->gameData.money, 112);
}

}  // namespace
}  // namespace datatest
