#pragma once
// Children in a grid of equal cells: cellSize, spacing between cells, padding, filled from
// startCorner along startAxis (Horizontal fills a row before the next). The constraint fixes the
// column or row count; Flexible fits as many columns as the width allows. childAlignment places
// the whole block inside the padding.
#include "platform/ui/LayoutGroup.h"

namespace pf {

class GridLayout final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100.f};
    Vec2 spacing{0.f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for `count` children in an inner width of `innerWidth`.
    void GridShape(int count, float innerWidth, int& columns, int& rows) const;

    Vec2 PreferredSize(RectTransform& self) override;
    void Arrange(RectTransform& self) override;
};

}  // namespace pf
