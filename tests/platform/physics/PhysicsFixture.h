#pragma once
// Shared set-up of the physics tests: an engine driven by the headless backend (1/60 s frames,
// 0.02 s physics steps), a physics world, and helpers that build colliders and record events.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pf::test {

// Writes "<object> <event> <other object>" lines to a log shared by every recorder of a test,
// so lines from objects that were destroyed stay readable.
struct Recorder : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::function<void(Recorder&, Collider*)> onTriggerEnter;
    std::vector<Collision> collisions;

    void Write(const char* what, const Collider* other) {
        log->push_back(Owner()->Name() + " " + what + " " + (other ? other->Owner()->Name() : std::string("?")));
    }
    void OnTriggerEnter(Collider* other) override {
        Write("TriggerEnter", other);
        if (onTriggerEnter) onTriggerEnter(*this, other);
    }
    void OnTriggerExit(Collider* other) override { Write("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Write("CollisionEnter", c.collider);
        collisions.push_back(c);
    }
    void OnCollisionExit(const Collision& c) override { Write("CollisionExit", c.collider); }
};

// Moves its object at a constant velocity every physics step until it reaches `stopAt` along
// the direction of travel, the way a kinematic runner is driven by game code.
struct Mover : Behaviour {
    Vec3 velocity{0.f};
    float stopAt = 1e9f;
    void OnFixedUpdate() override {
        Transform* t = GetTransform();
        const Vec3 dir = glm::normalize(velocity);
        if (glm::dot(t->Position(), dir) >= stopAt) return;
        t->SetPosition(t->Position() + velocity * Time().fixedDeltaTime);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { engine.AddSystem(&world); }

    GameObject* Make(const std::string& name, const Vec3& position, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    BoxCollider* Box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false,
                     int layer = 0) {
        auto* box = Make(name, position, layer)->AddComponent<BoxCollider>(size);
        box->SetTrigger(trigger);
        return box;
    }
    SphereCollider* Sphere(const std::string& name, const Vec3& position, float radius, bool trigger = false,
                           int layer = 0) {
        auto* sphere = Make(name, position, layer)->AddComponent<SphereCollider>(radius);
        sphere->SetTrigger(trigger);
        return sphere;
    }
    Rigidbody* Body(GameObject* go, bool kinematic) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetKinematic(kinematic);
        return rb;
    }
    Recorder* Record(GameObject* go) {
        auto* r = go->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Runs frames until `steps` more physics steps have run.
    void RunSteps(int steps) {
        const uint64_t target = Time().physicsStepCount + uint64_t(steps);
        backend.RunUntil([&] { return Time().physicsStepCount >= target; }, steps * 2 + 2);
    }
    std::vector<std::string> LinesOf(const std::string& object) const {
        std::vector<std::string> out;
        for (const auto& line : log)
            if (line.rfind(object + " ", 0) == 0) out.push_back(line.substr(object.size() + 1));
        return out;
    }

    Engine engine;
    HeadlessBackend backend{engine};
    PhysicsWorld world;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

}  // namespace pf::test
