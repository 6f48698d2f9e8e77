#pragma once
// A main scene's shell as the scenes build it: engine with the headless backend, tweens, the null
// audio backend, a settings store in a temporary folder, and the asset holder, data manager and
// game manager the shell services rely on. The shipped shell content is loaded once per run.
#include "tests/common/TempFolder.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/Prefs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/Store.h"
#include "platform/tween/TweenSystem.h"
#include "shell/GameManager.h"
#include "shell/ShellContent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace shelltest {

inline std::string ContentDir() { return std::string(NUMROLL_SOURCE_DIR) + "/content"; }

// Rendering every recipe takes a moment: once per test program.
inline ShellContent& Shipped() {
    static ShellContent content;
    static const std::string error = [] {
        std::string e;
        return content.Load(ContentDir(), e) ? std::string() : e;
    }();
    if (!error.empty()) throw std::runtime_error("shipped shell content: " + error);
    return content;
}

using testutil::TempFolder;

class ShellScene : public ::testing::Test {
protected:
    ShellScene() {
        engine.AddSystem(&tweens);
        engine.AddSystem(&audio);
        holder = pf::GameObject::Create("AssetHolder")->AddComponent<AssetHolder>();
        data = pf::GameObject::Create("DataManager")->AddComponent<DataManager>();
        game = pf::GameObject::Create("GameManager")->AddComponent<GameManager>();
    }
    ~ShellScene() override {
        // Everything goes while the systems still exist.
        std::vector<pf::Ref<pf::GameObject>> roots;
        for (pf::GameObject* go : engine.Objects())
            if (go && !go->GetTransform()->Parent()) roots.emplace_back(go);
        for (auto& root : roots)
            if (pf::GameObject* go = root.Get()) engine.DestroyImmediate(go);
    }

    int FramesFor(float seconds) const { return int(seconds / pf::HeadlessBackend::kFrameTime + 0.5f); }
    void Run(float seconds) { backend.RunFrames(FramesFor(seconds)); }
    void Pause() { engine.Clock().timeScale = 0.f; }
    void Resume() { engine.Clock().timeScale = 1.f; }
    GameData& Record() { return data->gameData; }

    TempFolder folder;
    Prefs prefs{pf::Store::Open(folder.File("prefs.db"))};
    pf::Engine engine;
    pf::HeadlessBackend backend{engine};
    pf::TweenSystem tweens;
    pf::AudioSystem audio{pf::AudioBackendKind::Null};
    AssetHolder* holder = nullptr;
    DataManager* data = nullptr;
    GameManager* game = nullptr;
};

}  // namespace shelltest
