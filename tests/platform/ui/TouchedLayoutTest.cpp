// Unwatched headless runs lay out only the touched paths. Each case changes one input somewhere
// in a settled tree; the very next frame's rects must already be those a walk over everything
// gives, to the bit, and the change must have shown somewhere.
#include "UiTestUtil.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RowLayout.h"

#include <functional>
#include <string>

namespace pf::uitest {
namespace {

// Builds a small settled tree of two canvases, applies one change and steps a single frame with
// skipping on. What that frame left behind is compared with what a full Refresh gives once
// skipping is off. Snapshot copies the state of each rect below both canvases, in depth-first
// order, so two snapshots compare entry by entry and float by float. Each case builds its own tree
// and destroys it at the end, while the skip flag and the screen size are shared App state that
// has to be put back.
struct Seen {
    UiRect rect;
    glm::mat3 world;
    Vec2 pivot, anchored, sizeDelta;
    Vec3 local;
    bool operator==(const Seen&) const = default;
};

// Plain pointers into the scene of one case. They dangle once both canvas objects are destroyed at
// the end of the loop body, so a Tree must not be carried over to the next case.
struct Tree {
    Canvas* canvas;
    Canvas* side;      // a second canvas, switched off by some cases
    RectTransform* panel;
    RectTransform* inner;    // stretched over the panel's lower half
    RectTransform* leaf;     // a point-anchored child of `inner`
    RectTransform* other;    // a second panel, untouched by most cases
    RectTransform* hidden;   // switched off under the panel
    RectTransform* hiddenKid;
    RectTransform* row;      // a row layout with three children
    RectTransform* rowKid[3];
    RectTransform* sideRect;
};

// With needsRow set, the case runs only when the row has a RowLayout. The spacing case fetches
// that component and writes to it, so it cannot run without one.
struct TouchCase {
    const char* name;
    std::function<void(Tree&)> change;
    bool needsRow = false;
};

class TouchedLayoutTest : public UiTest {
protected:
    TouchedLayoutTest() { App::SetSkipUnseenWork(true); }
    // Both settings live in App, not in the fixture, so without this they would leak into
    // whichever test runs next.
    ~TouchedLayoutTest() override {
        App::SetSkipUnseenWork(false);
        App::SetScreenSize(1080, 1920);
    }

    // Without the row layout (which keeps its canvas touched) idle frames find nothing to do.
    Tree Build(bool withRow) {
        Tree t;
        t.canvas = ui::MakeCanvas("Canvas");
        t.side = ui::MakeCanvas("Side", 1);
        t.panel = Rect(t.canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {400, 300});
        t.inner = Rect(t.panel, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
        // Hangs on the top right corner of `inner`, so it must move on screen when the panel or
        // `inner` changes, although its own values stay the same.
        t.leaf = Rect(t.inner, {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 20});
        t.other = Rect(t.canvas, {0, 1}, {0, 1}, {0, 1}, {20, -20}, {200, 100});
        t.hidden = Rect(t.panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        t.hiddenKid = Rect(t.hidden, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
        t.row = Rect(t.canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 50}, {600, 100});
        if (withRow) t.row->Owner()->AddComponent<RowLayout>()->spacing = 10.f;
        // The loop variable is a reference to the pointer, so the assignment fills t.rowKid itself
        // and not a copy.
        for (RectTransform*& kid : t.rowKid) kid = Rect(t.row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 60});
        t.sideRect = Rect(t.side, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
        // Switched off before the first frame runs, so the cases that switch it on show rects that
        // were off in all frames until then.
        t.hidden->Owner()->SetActive(false);
        return t;
    }

    // Every rect below the canvases, depth first.
    static void Collect(Transform* t, std::vector<RectTransform*>& out) {
        // An object without a RectTransform adds no entry, but its children are still visited.
        if (auto* rt = t->Owner()->GetComponent<RectTransform>()) out.push_back(rt);
        for (Transform* c : t->Children()) Collect(c, out);
    }
    static std::vector<Seen> Snapshot(const Tree& t) {
        std::vector<RectTransform*> rects;
        Collect(t.canvas->GetTransform(), rects);
        Collect(t.side->GetTransform(), rects);
        std::vector<Seen> out;
        for (RectTransform* r : rects)
            out.push_back({r->LocalRect(), r->LocalToScreen(), r->LocalPivotPosition(), r->AnchoredPosition(),
                           r->SizeDelta(), r->GetTransform()->LocalPosition()});
        return out;
    }
};

TEST_F(TouchedLayoutTest, TheNextFrameSeesEveryChangeAsAWalkOverEverythingWould) {
    // Each change must alter something that Seen holds, because the loop below also demands that
    // the snapshots before and after differ.
    const TouchCase cases[] = {
        {"an anchor far down", [](Tree& t) { t.leaf->SetAnchors({0, 0}, {0, 0}); }},
        {"the parent's size", [](Tree& t) { t.panel->SetSizeDelta({600, 500}); }},
        {"a pivot", [](Tree& t) { t.inner->SetPivot({0, 1}); }},
        {"a Transform moved from outside", [](Tree& t) { t.leaf->GetTransform()->SetLocalPosition({1, 2, 0}); }},
        {"a parent turned and scaled",
         [](Tree& t) {
             t.panel->GetTransform()->SetLocalEuler({0, 0, 30});
             t.panel->GetTransform()->SetLocalScale({1.5f, 0.5f, 1});
         }},
        {"switched on after its parent grew",
         [](Tree& t) {
             // `hidden` spans its whole parent, so in its first frame on it must measure 700 by
             // 700, not the 400 by 300 the panel had when it was switched off.
             t.panel->SetSizeDelta({700, 700});
             t.hidden->Owner()->SetActive(true);
         }},
        {"switched on, grown while off",
         [](Tree& t) {
             t.hiddenKid->SetSizeDelta({90, 10});
             t.hidden->Owner()->SetActive(true);
         }},
        {"a new parent", [](Tree& t) { t.inner->GetTransform()->SetParent(t.other->GetTransform(), false); }},
        {"a new parent, just resized",
         [](Tree& t) {
             // Two touches before one frame. Under `other`, 200 by 100, the result is 200 - 50 =
             // 150 wide and 50 - 50 = 0 high.
             t.inner->SetSizeDelta({-50, -50});
             t.inner->GetTransform()->SetParent(t.other->GetTransform(), false);
         }},
        {"a new child",
         [](Tree& t) {
             auto* kid = ui::MakeObject("New", t.leaf)->GetComponent<RectTransform>();
             kid->Stretch(Vec4(2.f));
         }},
        {"a layout child switched off", [](Tree& t) { t.rowKid[0]->Owner()->SetActive(false); }, true},
        {"a layout's spacing", [](Tree& t) { t.row->GetComponent<RowLayout>()->spacing = 40.f; }, true},
        {"a canvas switched back on",
         [](Tree& t) {
             t.side->SetEnabled(true);
             t.sideRect->SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
         }},
        {"a canvas's object switched back on", [](Tree& t) { t.side->Owner()->SetActive(true); }},
        {"a child switched off and on again",
         [](Tree& t) {
             // No frame runs between off and on, so the object ends as active as it began and the
             // new size is what has to show.
             t.rowKid[1]->Owner()->SetActive(false);
             t.rowKid[1]->SetSizeDelta({10, 10});
             t.rowKid[1]->Owner()->SetActive(true);
         }},
        {"the screen", [](Tree&) { App::SetScreenSize(1080, 2400); }},
    };
    // The second round catches a change that the first lets through only because the row keeps its
    // canvas touched anyway.
    for (const bool withRow : {true, false}) {
        for (const TouchCase& c : cases) {
            if (c.needsRow && !withRow) continue;
            SCOPED_TRACE(std::string(c.name) + (withRow ? ", with a row layout" : ", no layout group"));
            Tree t = Build(withRow);
            const std::string name = c.name;
            // Matched by the case's text, so renaming a case means renaming it here too. The
            // canvas goes off before the settling frames and stays off through them.
            if (name == "a canvas switched back on") t.side->SetEnabled(false);
            if (name == "a canvas's object switched back on") t.side->Owner()->SetActive(false);
            const bool sideOff = !t.side->IsActiveAndEnabled();
            backend.RunFrames(3);
            // Set before `before` is taken, so the new sizeDelta is already in that snapshot and
            // the idle frames must leave it as it is.
            if (sideOff) t.sideRect->SetSizeDelta({-300, -300});  // changed while its canvas is off
            const std::vector<Seen> before = Snapshot(t);
            backend.RunFrames(2);
            EXPECT_EQ(Snapshot(t), before);  // idle frames change nothing

            c.change(t);
            // Exactly one frame: a second one would hide a layout that arrives a frame late.
            backend.Step();
            const std::vector<Seen> after = Snapshot(t);
            // Guards against a case whose change does nothing, which would pass the comparison
            // below without testing anything.
            EXPECT_NE(after, before);
            App::SetSkipUnseenWork(false);  // every rect visited: nothing is left to change
            // The count runs on across frames, so it is read right before Refresh, and a single
            // late layout shows as a difference.
            const uint64_t layouts = ui.LayoutCount();
            ui.Refresh();
            EXPECT_EQ(ui.LayoutCount(), layouts);
            EXPECT_EQ(Snapshot(t), after);
            App::SetSkipUnseenWork(true);

            GameObject* roots[] = {t.canvas->Owner(), t.side->Owner()};
            // Clears the scene for the next case. The Step after the screen size is put back lets
            // the system run once before a new tree is built.
            for (GameObject* go : roots) engine.DestroyImmediate(go);
            App::SetScreenSize(1080, 1920);
            backend.Step();
        }
    }
}

}  // namespace
}  // namespace pf::uitest
