#pragma once
// The Snowbrawl arena as content (content/snowbrawl/arena.json): the ground and its snow grid,
// where everyone starts, the bots' names and colours, the characters' speeds, the bots' timers and
// search shapes, the two camera poses and the colours of the look. Read once at start-up.
#include "platform/core/Transform.h"

#include <string>
#include <string_view>
#include <vector>

struct SnowbrawlCameraPose {
    pf::Vec3 position{0.f};  // the home camera's place, or the follow camera's offset from its target
    pf::Vec3 euler{0.f};     // degrees
    float fieldOfView = 60.f;
    float damping = 0.f;     // follow camera: how fast it catches up (1/s; 0 = at once)
};

struct SnowbrawlContent {
    static constexpr const char* kFile = "snowbrawl/arena.json";
    static constexpr int kMaxBots = 5;  // the match screen has six score rows

    float groundWidth = 18.f, groundHeight = 18.f, snowDistance = 3.f;
    float wallHeight = 1.2f, wallThickness = 0.6f;
    std::string names;
    pf::Vec2 playerStart{0.f};
    std::vector<pf::Vec2> spawnPoints;  // one per bot of the scene, in order
    std::vector<pf::Vec4> botColors;    // name label colours, one per bot

    float moveSpeed = 5.f, rotSpeed = 8.f, knockbackDuration = 0.5f, snowballSpeed = 15.f;
    float idleDurationMin = 0.5f, idleDurationMax = 1.f;
    float attackDurationMin = 1.f, attackDurationMax = 2.f;
    float forwardDis = 2.f;
    pf::Vec3 halfBoxSize{3.f, 1.f, 0.5f};
    float defenseSuccessPercent = 0.2f, defenseRadius = 2.f;

    SnowbrawlCameraPose homeCamera, followCamera;
    float blendSeconds = 1.f, noiseFrequency = 15.f;

    pf::Vec4 groundColor{1.f}, groundEdgeColor{1.f}, wallColor{1.f}, pileColor{1.f}, pileShadowColor{1.f};
    pf::Vec4 snowballColor{1.f}, shieldColor{1.f}, indicatorColor{1.f};
    pf::Vec3 skyTop{0.5f}, skyHorizon{0.9f};
    std::vector<pf::Vec2> trees;

    // false with one message naming the file, the field and what was expected; nothing changes then.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(std::string_view text, const std::string& fileName, std::string& error);
};
