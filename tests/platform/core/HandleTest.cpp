#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace pf {
namespace {

struct Walker : Behaviour {};
struct Runner : Walker {};
struct Swimmer : Behaviour {};

TEST(Handles, ConvertUpFreelyAndDownOnlyToTheRightType) {
    Engine engine;
    HeadlessBackend backend{engine};
    GameObject* go = GameObject::Create("a");
    Runner* runner = go->AddComponent<Runner>();
    Swimmer* swimmer = go->AddComponent<Swimmer>();

    const Ref<Behaviour> asRunner = Ref<Runner>(runner);
    const Ref<Behaviour> asSwimmer = Ref<Swimmer>(swimmer);
    EXPECT_EQ(asRunner.Get(), runner);

    EXPECT_EQ(Ref<Walker>(asRunner).Get(), runner);  // a Runner is a Walker
    EXPECT_EQ(Ref<Runner>(asRunner).Get(), runner);
    EXPECT_FALSE(Ref<Walker>(asSwimmer));           // a Swimmer is not
    EXPECT_FALSE(Ref<Runner>(Ref<Walker>(asSwimmer)));
    EXPECT_FALSE(Ref<Runner>(Ref<Object>(go)));     // nor is the object itself

    Destroy(runner);
    backend.Step();
    EXPECT_FALSE(Ref<Runner>(asRunner));  // a destroyed object converts to empty too
}

}  // namespace
}  // namespace pf
