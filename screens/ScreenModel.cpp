/*
 * Each Show swaps the copy hanging under one holder object, and Follow then moves and scales that
 * holder so the copy covers a rect of the screen. Position and scale go on the holder and not on
 * the copy, so swapping models keeps the placement code the same. Hide destroys the copy and
 * switches the holder off, ready for another Show.
 */
#include "screens/ScreenModel.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "shell/CameraCon.h"
#include "shell/ShellRig.h"

#include <cmath>

namespace {

// Walks the whole subtree, because SetLayer is called per object and a model may be built of
// nested parts.
void SetLayerDeep(pf::GameObject* go, int layer) {
    go->SetLayer(layer);
    for (pf::Transform* child : go->GetTransform()->Children()) SetLayerDeep(child->Owner(), layer);
}

constexpr float kHalfFovTan = 0.2679492f;  // tan(15°): the model camera's 30° view

}  // namespace

ScreenModel::ScreenModel(const std::string& name, float modelSize) : modelSize_(modelSize) {
    pf::GameObject* go = pf::GameObject::Create(name);
    go->SetLayer(kScreenModelLayer);
    go->SetActive(false);
    holder_ = go;
}

// The holder is an object of the scene: it goes with the scene.
ScreenModel::~ScreenModel() = default;

pf::Transform* ScreenModel::Holder() const {
    pf::GameObject* go = holder_.Get();
    return go ? go->GetTransform() : nullptr;
}

pf::GameObject* ScreenModel::Show(const pf::Template<pf::GameObject>& model, pf::RectTransform* frame) {
    pf::GameObject* holder = holder_.Get();
    if (!holder) return nullptr;
    if (pf::GameObject* old = model_.Get()) pf::Destroy(old);
    model_.Reset();
    // Held as a plain pointer and read again by each later Follow, so the rect must outlive those
    // calls.
    frame_ = frame;
    holder->SetActive(true);
    pf::GameObject* made = model ? pf::Instantiate(model, holder->GetTransform()) : nullptr;
    if (made) {
        SetLayerDeep(made, kScreenModelLayer);
        model_ = made;
    }
    Follow();
    return made;
}

void ScreenModel::Follow() {
    // Only the model's place on screen follows: nothing but its pixels read it.
    if (pf::App::SkipsUnseenWork()) return;
    pf::Transform* holder = Holder();
    const CameraCon* rig = CameraCon::Ins();
    if (!holder || !frame_ || !rig || !rig->modelCam) return;
    // The layout is brought up to date first, since the rect read next decides both position and
    // scale.
    if (pf::UiSystem* ui = pf::UiSystem::CurrentOrNull()) ui->Refresh();
    const pf::Vec2 centre = frame_->ScreenRect().Center();
    holder->SetPosition(rig->modelCam->ScreenToWorldPoint(pf::Vec3(centre, kDistance)));
    // As tall as the frame: the view is 2·d·tan(15°) high at distance d.
    const float screenH = float(std::max(1, pf::App::ScreenHeight()));
    const float frameH = frame_->ScreenRect().Size().y;
    // A frame of half the screen's height gives 0.5 · 2 · 10 · 0.268 = 2.68 world units; with a
    // model size of 1.1 the holder's scale becomes about 2.44.
    const float worldH = frameH / screenH * 2.f * kDistance * kHalfFovTan;
    holder->SetLocalScale(pf::Vec3(worldH / modelSize_));
}

void ScreenModel::Hide() {
    if (pf::GameObject* old = model_.Get()) pf::Destroy(old);
    model_.Reset();
    if (pf::GameObject* holder = holder_.Get()) holder->SetActive(false);
}
