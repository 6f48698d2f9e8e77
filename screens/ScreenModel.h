#pragma once
// A 3D model shown inside a screen (shop previews, the new-ball and character offers): a holder
// object on the screen-model layer that only the model camera draws, kept in front of that camera
// over a rect of the screen, so the model sits where the layout puts its frame.
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

namespace pf {
class RectTransform;
}

class ScreenModel {
public:
    static constexpr float kDistance = 10.f;   // from the model camera
    static constexpr float kBallSize = 1.1f;  // world size of a ball preview at scale 1

    // A holder at the scene's root (hidden until Show); it goes with the scene. A model of
    // `modelSize` world units fills its frame's height.
    explicit ScreenModel(const std::string& name, float modelSize = kBallSize);
    ScreenModel(const ScreenModel&) = delete;
    ScreenModel& operator=(const ScreenModel&) = delete;
    ~ScreenModel();

    pf::Transform* Holder() const;
    // Replaces the model with a copy of `model`, on the model layer, placed over `frame`.
    pf::GameObject* Show(const pf::Template<pf::GameObject>& model, pf::RectTransform* frame);
    // Keeps the holder over its frame (the window may have been resized).
    void Follow();
    void Hide();
    pf::GameObject* Current() const { return model_.Get(); }

private:
    pf::Ref<pf::GameObject> holder_;
    pf::Ref<pf::GameObject> model_;
    pf::RectTransform* frame_ = nullptr;
    float modelSize_ = kBallSize;
};
