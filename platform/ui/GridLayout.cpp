/*
 * Arranges children in equal cells. PreferredSize and Arrange both take the column and row counts
 * from GridShape, so the measured size and the placement follow the same rule. Arrange then
 * narrows the counts to the cells really occupied, aligns that block inside the padding and walks
 * the children in order.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace pf {
namespace {
// Division rounded up: 7 children in 3 columns need 3 rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

void GridLayout::GridShape(int count, float innerWidth, int& columns, int& rows) const {
    const int fixed = std::max(1, constraintCount);
    switch (constraint) {
    case Constraint::FixedColumnCount:
        columns = fixed;
        rows = std::max(1, CeilDiv(count, columns));
        break;
    case Constraint::FixedRowCount:
        rows = fixed;
        columns = std::max(1, CeilDiv(count, rows));
        break;
    case Constraint::Flexible: {
        const float step = cellSize.x + spacing.x;
        // n columns need n cells but only n - 1 gaps, so one spacing is added to the width before
        // dividing: width 320, cell 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an
        // exact fit from being lost to rounding. A step of zero or less puts all children in one
        // row.
        columns = step > 0.f ? int(std::floor((innerWidth + spacing.x + 0.001f) / step)) : count;
        columns = std::max(1, columns);
        rows = std::max(1, CeilDiv(count, columns));
        break;
    }
    }
}

Vec2 GridLayout::PreferredSize(RectTransform& self) {
    const int count = int(Children(self).size());
    int columns = 1, rows = 1;
    const float inner = self.Size().x - padding.left - padding.right;
    GridShape(count, inner, columns, rows);
    // A wide Flexible grid asks only for the columns it fills: 2 children where 5 would fit want
    // 2. Fixed column counts are kept in full.
    if (constraint == Constraint::Flexible) columns = std::min(columns, std::max(1, count));
    const Vec2 cells{float(columns), float(rows)};
    const Vec2 want = cells * cellSize + (cells - Vec2(1.f)) * spacing;
    return want + Vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void GridLayout::Arrange(RectTransform& self) {
    const auto& kids = Children(self);
    const int count = int(kids.size());
    // Also protects the clamps below, whose upper bound must not fall under 1.
    if (count == 0) return;
    const Vec2 inner = self.Size() - Vec2(padding.left + padding.right, padding.top + padding.bottom);
    int columns = 1, rows = 1;
    GridShape(count, inner.x, columns, rows);

    // Cells actually used, and how many fit along the filling axis.
    int perLine, usedX, usedY;
    if (startAxis == Axis::Horizontal) {
        perLine = columns;
        usedX = std::clamp(columns, 1, count);
        usedY = std::clamp(rows, 1, CeilDiv(count, perLine));
    } else {
        // Filling by columns can leave some unused: 5 children with 4 fixed columns give 2 rows,
        // so only 3 columns are occupied.
        perLine = rows;
        usedY = std::clamp(rows, 1, count);
        usedX = std::clamp(columns, 1, CeilDiv(count, perLine));
    }
    const Vec2 used{float(usedX), float(usedY)};
    const Vec2 block = used * cellSize + (used - Vec2(1.f)) * spacing;
    const Vec2 f = AlignFraction(childAlignment);
    // AlignFraction has y = 1 at the top while the offsets here grow downwards, hence 1 - f.y.
    // Upper alignment gives 0 and starts right at the top padding.
    const Vec2 start(padding.left + (inner.x - block.x) * f.x, padding.top + (inner.y - block.y) * (1.f - f.y));
    const bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    const bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;

    for (int i = 0; i < count; ++i) {
        int x, y;
        if (startAxis == Axis::Horizontal) {
            x = i % perLine;
            y = i / perLine;
        } else {
            x = i / perLine;
            y = i % perLine;
        }
        // Mirrors within the occupied block, so a partly filled line also begins at the start
        // corner: with 3 columns, 0 becomes 2.
        if (fromRight) x = usedX - 1 - x;
        if (fromBottom) y = usedY - 1 - y;
        const Vec2 at = start + Vec2(float(x), float(y)) * (cellSize + spacing);
        Place(*kids[size_t(i)], at, cellSize);
    }
}

}  // namespace pf
