#pragma once
// What every payout of an ending shows: a gold label rising where the money came from and a coin
// flying from there to the HUD's money counter. Labels come from a few pop-text displayers that
// are moved to the payout's point, one per label still rising, so bursts make nothing new once
// the pool has grown. Payouts made on the move ride along with the ball (the player's carrier),
// so the camera following it does not run into the label it just left behind.
#include "base/SingleTons.h"

#include <functional>
#include <string>
#include <vector>

class PopTextDisplayer;

class RewardFeedback : public SingleTons<RewardFeedback> {
public:
    pf::Vec4 color{1.f, 0.84f, 0.2f, 1.f};
    float height = 2.6f;
    float duration = 0.9f;
    float size = 1.1f;

    // A label at a world point and a coin to the counter (`onArrive` when it lands); skipped
    // without an instance in the scene.
    static void Payout(const pf::Vec3& at, const std::string& label, std::function<void()> onArrive = {});
    // The same, the label carried along by the player's carrier (where the scene has none: in place).
    static void PayoutWithBall(const pf::Vec3& at, const std::string& label, std::function<void()> onArrive = {});
    // `rideWith` null: the label stays where it rises.
    void Show(const pf::Vec3& at, const std::string& label, pf::Transform* rideWith = nullptr);
    int DisplayerCount() const { return int(displayers_.size()); }

private:
    struct Slot {
        pf::Ref<PopTextDisplayer> displayer;
        double freeAt = 0.0;
    };
    std::vector<Slot> displayers_;
};
