#pragma once
// Shared set-up of the UI tests: an engine on the headless backend with the UI system registered
// after the input system, and small helpers to read this frame's quads.
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/render/Draw2D.h"
#include "platform/ui/Builders.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTap.h"

#include <gtest/gtest.h>

#include <vector>

namespace pf::uitest {

class UiTest : public ::testing::Test {
protected:
    UiTest() { engine.AddSystem(&ui); }
    ~UiTest() override { Draw2D::Clear(); }

    // A bare element (no graphic) placed in `parent`.
    RectTransform* Rect(Component* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 sizeDelta) {
        auto* rt = ui::MakeObject("Rect", parent)->GetComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(sizeDelta);
        return rt;
    }

    // Quads of the last rendered frame whose colour has this rgb (alpha not compared).
    static std::vector<Quad2D> QuadsOfColor(Vec3 rgb) {
        std::vector<Quad2D> out;
        for (const auto& [order, q] : Draw2D::Frame())
            if (glm::all(glm::lessThan(glm::abs(Vec3(q.color) - rgb), Vec3(1e-4f)))) out.push_back(q);
        return out;
    }

    Engine engine;
    HeadlessBackend backend{engine};
    UiSystem ui;
};

inline void ExpectRect(const UiRect& r, Vec2 min, Vec2 max, float tol = 0.01f) {
    EXPECT_NEAR(r.min.x, min.x, tol);
    EXPECT_NEAR(r.min.y, min.y, tol);
    EXPECT_NEAR(r.max.x, max.x, tol);
    EXPECT_NEAR(r.max.y, max.y, tol);
}

}  // namespace pf::uitest
