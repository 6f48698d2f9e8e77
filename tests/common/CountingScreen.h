#pragma once
// A screen that counts its openings, for tests that check when and how often a screen opens.
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "shell/UICanvas.h"

#include <string>

namespace testutil {

struct CountingScreen : UICanvas {
    int opened = 0;
    void OnOpenCanvas() override {
        UICanvas::OnOpenCanvas();
        ++opened;
    }
};

inline pf::Template<UICanvas> Counting(const std::string& name) {
    return [name] { return static_cast<UICanvas*>(pf::GameObject::Create(name)->AddComponent<CountingScreen>()); };
}

}  // namespace testutil
