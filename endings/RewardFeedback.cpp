/*
 * Splits a payout in two: a label from a reused displayer, shown only when an instance exists, and
 * a coin requested through EndingLinks either way.
 */
#include "endings/RewardFeedback.h"

#include "endings/EndingLinks.h"
#include "endings/PopTextDisplayer.h"
#include "platform/core/GameObject.h"
#include "runner/PlayerCon.h"

void RewardFeedback::Payout(const pf::Vec3& at, const std::string& label, std::function<void()> onArrive) {
    if (RewardFeedback* feedback = Ins()) feedback->Show(at, label);
    EndingLinks::Call(EndingLinks::flyReward, at, std::move(onArrive));
}

void RewardFeedback::PayoutWithBall(const pf::Vec3& at, const std::string& label, std::function<void()> onArrive) {
    PlayerCon* player = PlayerCon::Ins();
    if (RewardFeedback* feedback = Ins()) feedback->Show(at, label, player ? player->transform : nullptr);
    EndingLinks::Call(EndingLinks::flyReward, at, std::move(onArrive));
}

void RewardFeedback::Show(const pf::Vec3& at, const std::string& label, pf::Transform* rideWith) {
    const double now = pf::Time().time;
    PopTextDisplayer* free = nullptr;
    // Takes the first displayer whose label has run out. With 0.9 seconds, one used at 10.0 is
    // free from 10.9, so a payout at 10.5 needs another.
    for (Slot& slot : displayers_)
        if (PopTextDisplayer* d = slot.displayer.Get(); d && slot.freeAt <= now) {
            free = d;
            slot.freeAt = now + duration;
            break;
        }
    if (!free) {
        pf::GameObject* go = pf::GameObject::Create("PayoutText", GetTransform());
        free = go->AddComponent<PopTextDisplayer>();
        free->transform = go->GetTransform();
        free->height = height;
        free->duration = duration;
        free->plusColor = color;
        free->plusFont.size = size;
        displayers_.push_back({free, now + duration});
    }
    // The parent is set on each use, which also takes a displayer back from the ball it last rode
    // with. The world position comes after it, since a new parent would shift the label.
    free->transform->SetParent(rideWith ? rideWith : GetTransform(), false);
    free->transform->SetPosition(at);
    free->PopLabel(label);
}
