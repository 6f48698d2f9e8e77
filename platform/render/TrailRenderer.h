#pragma once
// A ribbon through the recent positions of its object, facing the camera: each point lives
// `time` seconds while width and colour go from their start values (at the object) to the end
// values (at the tail). Points are recorded in the late step, after the object moved.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderList.h"

#include <memory>
#include <vector>

namespace pf {

class Texture;

struct TrailPoint {
    Vec3 position{0.f};
    double born = 0.0;   // scaled time
};

class TrailRenderer final : public Behaviour {
public:
    TrailRenderer();
    ~TrailRenderer() override;

    float time = 0.5f;
    float widthStart = 0.5f, widthEnd = 0.f;
    Vec4 colorStart{1.f}, colorEnd{1.f, 1.f, 1.f, 0.f};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    int maxPoints = 256;
    std::shared_ptr<Texture> texture;   // optional, u along the trail

    void Clear();
    const std::vector<TrailPoint>& Points() const { return points_; }  // oldest first
    // Records the object's position at scaled time `now` and drops points older than `time`.
    void Sample(double now);

    bool IsVisible() const;
    static const std::vector<TrailRenderer*>& All() { return RenderList<TrailRenderer>::All(); }

    void OnEnable() override;
    void OnLateUpdate() override;

private:
    friend class RenderList<TrailRenderer>;
    std::vector<TrailPoint> points_;
    int32_t renderListSlot_ = -1;
};

}  // namespace pf
