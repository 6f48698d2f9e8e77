// One-axis setters, the shuffle, the clock helpers and the multicast action.
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/ui/Builders.h"
#include "base/Action.h"
#include "base/EnumerableEM.h"
#include "base/GameHelper.h"
#include "base/ImageEM.h"
#include "base/RectTransformEM.h"
#include "base/TransformEM.h"
#include "base/Vector3Pot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <map>
#include <numeric>
#include <vector>

namespace {

using Norvik::ExtensionMethod::EnumerableEM;
using Norvik::ExtensionMethod::ImageEM;
using Norvik::ExtensionMethod::RectTransformEM;
using Norvik::ExtensionMethod::TransformEM;

TEST(TransformEM, EachSetterChangesOneAxisOnly) {
    pf::Engine engine;
    pf::GameObject* parent = pf::GameObject::Create("parent");
    // Moves the parent off the origin so world and local positions differ. The child's local (1,
    // 2, 3) is (11, 22, 33) in the world, and setting world X to -7.5 must leave 22 and 33 alone.
    // A setter that mixed up the two spaces would miss.
    parent->GetTransform()->SetPosition(pf::Vec3(10, 20, 30));
    pf::Transform* t = pf::GameObject::Create("child", parent->GetTransform())->GetTransform();
    const struct {
        void (*set)(pf::Transform*, float);
        int which;  // 0 world position, 1 local position, 2 local scale
        int axis;
    } cases[] = {
        {TransformEM::ChangePositionX, 0, 0},      {TransformEM::ChangePositionY, 0, 1},
        {TransformEM::ChangePositionZ, 0, 2},      {TransformEM::ChangeLocalPositionX, 1, 0},
        {TransformEM::ChangeLocalPositionY, 1, 1}, {TransformEM::ChangeLocalPositionZ, 1, 2},
        {TransformEM::ChangeLocalScaleX, 2, 0},    {TransformEM::ChangeLocalScaleY, 2, 1},
        {TransformEM::ChangeLocalScaleZ, 2, 2},
    };
    const auto read = [&](int which) {
        return which == 0 ? t->Position() : which == 1 ? t->LocalPosition() : t->LocalScale();
    };
    for (const auto& c : cases) {
        // Set again for each row, so the change made by one setter does not reach the next.
        t->SetLocalPosition(pf::Vec3(1, 2, 3));
        t->SetLocalScale(pf::Vec3(4, 5, 6));
        // Read before the call, then changed on one axis only. The other two axes are thereby
        // expected to keep their values in the same space.
        pf::Vec3 expected = read(c.which);
        expected[c.axis] = -7.5f;
        c.set(t, -7.5f);
        const pf::Vec3 got = read(c.which);
        // Compared with a tolerance because a world position is computed through the parent and
        // may be rounded.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], expected[k], 1e-5f) << c.which << " axis " << c.axis;
    }
    EXPECT_EQ(Vector3Pot::GetVector3(1, 2, 3), pf::Vec3(1, 2, 3));
}

TEST(RectTransformEM, ChangeAnchorPositionXKeepsY) {
    pf::Engine engine;
    pf::RectTransform* rect = pf::ui::MakeObject("element", nullptr)->GetComponent<pf::RectTransform>();
    rect->SetAnchoredPosition(pf::Vec2(12.f, -34.f));
    RectTransformEM::ChangeAnchorPositionX(rect, 250.5f);
    EXPECT_EQ(rect->AnchoredPosition(), pf::Vec2(250.5f, -34.f));
}

TEST(ImageEM, ChangeAlphaClampsAndKeepsTheColour) {
    pf::Engine engine;
    pf::Image* image = pf::ui::MakeObject("image", nullptr)->AddComponent<pf::Image>();
    // Covers both ends, values beyond them and not-a-number. The last needs care in ChangeAlpha:
    // comparisons with NaN are false, so a plain clamp would let it through, but 0 is expected.
    const struct {
        float alpha, expected;
    } cases[] = {{0.4f, 0.4f}, {0.f, 0.f}, {1.f, 1.f}, {-2.f, 0.f}, {3.f, 1.f}, {std::nanf(""), 0.f}};
    for (const auto& c : cases) {
        // The starting alpha of 0.7 is none of the expected results, so a call that did nothing
        // would fail on every row.
        image->color = pf::Vec4(0.2f, 0.5f, 0.9f, 0.7f);
        ImageEM::ChangeAlpha(image, c.alpha);
        EXPECT_EQ(image->color, pf::Vec4(0.2f, 0.5f, 0.9f, c.expected)) << c.alpha;
    }
}

TEST(EnumerableEM, ShuffleIsAPermutationThatASeedRepeats) {
    std::vector<int> a(20), b(20);
    std::iota(a.begin(), a.end(), 0);
    b = a;
    // The generator is shared, so it is seeded again before the second shuffle. Without that, b
    // would be shuffled with the numbers that follow those used for a.
    pf::Random::Seed(1234);
    EnumerableEM::Shuffle(a);
    pf::Random::Seed(1234);
    EnumerableEM::Shuffle(b);
    EXPECT_EQ(a, b);
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(20);
    std::iota(identity.begin(), identity.end(), 0);
    EXPECT_EQ(sorted, identity);
    EXPECT_NE(a, identity);

    // Every order of three comes up, each about a sixth of the time.
    std::map<std::vector<int>, int> seen;
    // 6000 shuffles over 6 orders give 1000 each on average. The standard deviation is about 29,
    // so the margin of 150 is wide enough for chance.
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{0, 1, 2};
        EnumerableEM::Shuffle(v);
        ++seen[v];
    }
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);

    // The smallest sizes, where there is nothing to swap and a loop bound of size minus one must
    // not wrap around.
    std::vector<int> empty, one{7};
    EnumerableEM::Shuffle(empty);
    EnumerableEM::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

// Lets a test pick a time zone. TZ belongs to the whole process, so the old value is put back
// afterwards for the tests that follow.
class LocalClock : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        saved_ = tz ? tz : "";
        // Kept apart from the text because an unset TZ and an empty one are different settings.
        hadTz_ = tz != nullptr;
    }
    void TearDown() override {
        if (hadTz_) setenv("TZ", saved_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    static void Use(const char* tz) {
        setenv("TZ", tz, 1);
        // Makes the C library read TZ again; changing the variable alone need not reach the local
        // time functions.
        tzset();
    }

private:
    std::string saved_;
    bool hadTz_ = false;
};

TEST_F(LocalClock, SecondsAndDaysCountOnTheLocalClock) {
    const std::time_t utc = 1700000000;  // 2023-11-14 22:13:20 UTC
    const struct {
        const char* tz;
        std::int64_t offset;
        // The sign in a POSIX zone string is reversed: "<+02>-2" is two hours ahead of UTC. The
        // chosen time is 80000 seconds into day 19675. Adding 7200 gives 87200, past 86400 and so
        // day 19676; taking away 18000 leaves 62000, still the same day.
        int day;
    } cases[] = {{"UTC0", 0, 19675}, {"<+02>-2", 7200, 19676}, {"<-05>5", -18000, 19675}};
    for (const auto& c : cases) {
        Use(c.tz);
        EXPECT_EQ(GameHelper::LocalSecondsAt(utc), std::int64_t(utc) + c.offset) << c.tz;
        EXPECT_EQ(GameHelper::DayOf(GameHelper::LocalSecondsAt(utc)), c.day) << c.tz;
    }
    EXPECT_EQ(GameHelper::DayOf(86399), 0);
    EXPECT_EQ(GameHelper::DayOf(86400), 1);
    EXPECT_EQ(GameHelper::DayOf(-1), 0);  // truncated towards zero
    // With no offset, local seconds equal the plain system time they are compared with.
    Use("UTC0");
    const std::int64_t now = GameHelper::CurrentTimeInSecond();
    EXPECT_NEAR(double(now), double(std::time(nullptr)), 2.0);
    EXPECT_EQ(GameHelper::GetDayNow(), int(now / 86400));
}

TEST(Action, HandlersAddedDuringAnInvocationWaitForTheNextOne) {
    Action<int> action;
    std::vector<int> calls;
    action.Add([&](int v) {
        calls.push_back(v);
        // Adds to the list while Invoke is walking it, so Invoke must cope with growth. Only the
        // value 1 adds a handler, which is why Count stays at 2 after the second call.
        if (v == 1) action.Add([&](int w) { calls.push_back(100 + w); });
    });
    action.Invoke(1);
    EXPECT_EQ(calls, std::vector<int>{1});
    action.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 102}));
    EXPECT_EQ(action.Count(), 2u);
    action.Clear();
    action.Invoke(3);
    EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
