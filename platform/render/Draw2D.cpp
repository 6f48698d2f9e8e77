/*
 * Collects the frame's quads in one shared list, tracks whether they arrived in order, and sorts
 * them on reading only if they did not.
 */
#include "platform/render/Draw2D.h"

#include <algorithm>

namespace pf::Draw2D {
namespace {
struct List {
    std::vector<std::pair<int, Quad2D>> quads;
    bool sorted = true;
};
List& L() {
    static List list;
    return list;
}
}  // namespace

void Submit(int sortOrder, const Quad2D& quad) {
    List& l = L();
    // Comparing with the last entry is enough: orders 0, 5, 5 stay sorted, while a following 3
    // clears the flag.
    if (!l.quads.empty() && l.quads.back().first > sortOrder) l.sorted = false;
    l.quads.emplace_back(sortOrder, quad);
}

const std::vector<std::pair<int, Quad2D>>& Frame() {
    List& l = L();
    if (!l.sorted) {
        // Stability keeps quads of equal order in submission order, so later ones still draw on
        // top.
        std::stable_sort(l.quads.begin(), l.quads.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        l.sorted = true;
    }
    return l.quads;
}

void Clear() {
    L().quads.clear();  // keeps the capacity: no allocation once warm
    L().sorted = true;
}

}  // namespace pf::Draw2D
