#pragma once
// Engine + headless backend (1/60 s frames) + a tween system, for driving tweens frame by frame.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf {

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { engine.AddSystem(&tweens); }

    Transform* Node(const Vec3& at = Vec3(0.f), const std::string& name = "node") {
        Transform* t = GameObject::Create(name)->GetTransform();
        t->SetPosition(at);
        return t;
    }
    void Frames(int n) { backend.RunFrames(n); }
    // Callback that appends `name` to the event log.
    std::function<void()> Log(const std::string& name) {
        return [this, name] { events.push_back(name); };
    }

    Engine engine;
    HeadlessBackend backend{engine};
    TweenSystem tweens;
    std::vector<std::string> events;
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

inline constexpr float kFrame = HeadlessBackend::kFrameTime;

}  // namespace pf
