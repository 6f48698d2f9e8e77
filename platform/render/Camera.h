#pragma once
// A view of the world. Cameras draw in order of `depth` (lowest first) into their viewport,
// a rect of the screen in 0..1 (x, y from the bottom-left, width, height).
// An overlay camera (a MODEL camera) draws its 3D models over the UI: after the Draw2D quads of
// sort order <= overlaySortOrder and before the rest; shop previews use one.
// A camera with a target texture draws into it instead of the screen (its viewport is then a
// rect of the texture), before every screen camera, so whatever shows the texture this frame
// shows this frame's picture. It is never the main camera.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderList.h"

#include <memory>

namespace pf {

class RenderTexture;

enum class CameraClear { Sky, Color, DepthOnly, Nothing };

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
};

class Camera final : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.f;           // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f;       // half the view height in world units
    Vec4 viewport{0.f, 0.f, 1.f, 1.f};
    CameraClear clear = CameraClear::Sky;
    Vec4 clearColor{0.19f, 0.3f, 0.47f, 1.f};
    int depth = 0;
    uint32_t cullingMask = 0xFFFFFFFFu; // bit n: draws objects of layer n
    bool overlay = false;
    int overlaySortOrder = 0;
    bool enabled = true;
    std::shared_ptr<RenderTexture> targetTexture;  // null: the screen

    bool IsActive() const;  // enabled and its object active
    bool SeesLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

    // Screen maths in pixels of the virtual screen (App::ScreenWidth/Height), or of the target
    // texture for a camera that has one; origin bottom-left.
    float Aspect() const;
    Vec4 PixelRect() const;  // x, y, width, height
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // z of the result is the distance in front of the camera along its forward axis.
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // `screen.z` is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec2& pixel) const;

    // The active non-overlay camera tagged "MainCamera", else the one of lowest depth.
    static Camera* Main();
    static const std::vector<Camera*>& All() { return RenderList<Camera>::All(); }

private:
    friend class RenderList<Camera>;
    int32_t renderListSlot_ = -1;
};

}  // namespace pf
