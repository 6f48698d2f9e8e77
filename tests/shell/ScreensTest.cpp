// The screen protocol and the screen manager's rules: made once and reused, made afresh after a
// destroying close, never made by a close, closed in id order; and the flash screen's timings.
#include "ShellFixture.h"

#include "platform/core/Log.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A screen that counts its openings and closings.
struct CountingScreen : UICanvas {
    int opened = 0;
    int closed = 0;
    void OnOpenCanvas() override {
        UICanvas::OnOpenCanvas();
        ++opened;
    }
    void OnCloseCanvas() override {
        UICanvas::OnCloseCanvas();
        ++closed;
    }
};

// Counts template calls for Home and Lose together, so one number shows whether the manager built
// a screen or reused one. It lives at file scope because the templates have no access to the
// fixture.
int g_built = 0;

// The name is captured by value because the template runs long after this call, when the string
// behind the reference may be gone.
pf::Template<UICanvas> Counting(const std::string& name, bool destroyOnClose) {
    return [name, destroyOnClose]() -> UICanvas* {
        ++g_built;
        auto* screen = pf::GameObject::Create(name)->AddComponent<CountingScreen>();
        // Set before the manager receives the screen, so even its first close follows the rule
        // under test.
        screen->isDestroyOnClose = destroyOnClose;
        return screen;
    };
}

class Screens : public shelltest::Shell {
protected:
    UIManager* ui = nullptr;

    void SetUp() override {
        // The counter is shared by every test in the process, so a count left by an earlier test
        // would spoil checks such as g_built being 1.
        g_built = 0;
        // Not in id order: CloseAllUI follows this list.
        screens.uiCanvasRefList = {
            {UICanvasID::Inet, CanvasInet::Template},
            {UICanvasID::Home, Counting("CanvasHome", false)},
            {UICanvasID::Setting, {}},  // no template: left out of the map
            {UICanvasID::FlashScreen, CanvasFlashScreen::Template},
            {UICanvasID::Lose, Counting("CanvasLose", true)},
        };
        // The list replaces the base fixture's one before the managers exist, so the UIManager
        // built here finds only these entries through the asset holder.
        BuildManagersNow();
        ui = UIManager::Ins();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use ui without checking it.
        ASSERT_NE(ui, nullptr);
    }
    void BuildManagersNow() {
        pf::BuildScope scope;
        BuildManagers();
    }
    // Makes the screen on first use but does not open it, so opened and closed still start at 0.
    CountingScreen* Counted(UICanvasID id) { return ui->GetUICanvas<CountingScreen>(id); }
};

TEST_F(Screens, TemplatesAreReadInIdOrderAndEntriesWithoutOneAreSkipped) {
    std::vector<UICanvasID> ids;
    for (const auto& [id, tpl] : ui->UICanvasReferenceDict) ids.push_back(id);
    // The list gives Inet, Home, FlashScreen, Lose, while the map gives Home, Lose, FlashScreen,
    // Inet: the ids set the map's order, not the list.
    EXPECT_EQ(ids, (std::vector<UICanvasID>{UICanvasID::Home, UICanvasID::Lose, UICanvasID::FlashScreen,
                                            UICanvasID::Inet}));
    pf::LogCapture log;
    EXPECT_EQ(ui->OpenUI(UICanvasID::Setting), nullptr);
    EXPECT_TRUE(log.Contains("UIManager: no template for screen Setting"));
    // A failed open must not leave an empty entry among the made screens.
    EXPECT_TRUE(ui->UICanvasDict.empty());
}

TEST_F(Screens, AScreenIsMadeOnceUnderTheParentAndStartsClosed) {
    UICanvas* home = ui->GetUICanvas(UICanvasID::Home);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetTransform()->Parent(), ui->UICanvasParentTrans->GetTransform());
    EXPECT_FALSE(home->IsOpening());
    EXPECT_FALSE(ui->IsUICanvasOpened(UICanvasID::Home));
    EXPECT_EQ(ui->GetUICanvas(UICanvasID::Home), home);
    EXPECT_EQ(ui->OpenUI(UICanvasID::Home), home);
    // Three requests, two through GetUICanvas and one through OpenUI, share a single build.
    EXPECT_EQ(g_built, 1);
}

TEST_F(Screens, OpeningAnOpenScreenRunsItsSetUpAgain) {
    pf::LogCapture log;
    CountingScreen* home = ui->OpenUI<CountingScreen>(UICanvasID::Home);
    ASSERT_NE(home, nullptr);
    ui->OpenUI(UICanvasID::Home);
    // Opening and closing are not symmetric: two opens run the set-up twice, while two closes run
    // OnCloseCanvas once, because the second finds the screen hidden.
    EXPECT_EQ(home->opened, 2);
    EXPECT_EQ(log.Count("Open Canvas CanvasHome"), 2);
    EXPECT_TRUE(ui->IsUICanvasOpened(UICanvasID::Home));
    ui->CloseUI(UICanvasID::Home);
    ui->CloseUI(UICanvasID::Home);  // already hidden: nothing more
    EXPECT_EQ(home->closed, 1);
    EXPECT_EQ(log.Count("Close Canvas CanvasHome"), 1);
    EXPECT_FALSE(ui->IsUICanvasOpened(UICanvasID::Home));
}

TEST_F(Screens, DestroyOnCloseDecidesWhetherTheNextOpeningGetsAFreshCopy) {
    const struct {
        UICanvasID id;
        bool fresh;
        bool sameFrame;  // reopen before the destruction at the end of the frame
    } cases[] = {
        {UICanvasID::Home, false, false},
        {UICanvasID::Home, false, true},
        {UICanvasID::Lose, true, false},
        {UICanvasID::Lose, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.id)) + (c.sameFrame ? " same frame" : " next frame"));
        // A Ref is needed because the screen may be destroyed below: it then reads as empty, where
        // a plain pointer would dangle.
        const pf::Ref<CountingScreen> first = ui->OpenUI<CountingScreen>(c.id);
        ASSERT_TRUE(first);
        first->opened = 40;  // state a fresh copy would not have
        ui->CloseUI(c.id);
        if (!c.sameFrame) backend.Step();
        // Both ways of being gone count here. After a frame the Ref is empty; in the same frame
        // the object still exists but is marked for destruction.
        EXPECT_EQ(bool(first) && !first->IsDestroyPending(), !c.fresh);
        EXPECT_FALSE(ui->IsUICanvasOpened(c.id));
        CountingScreen* second = ui->OpenUI<CountingScreen>(c.id);
        // Needed before the comparison below: once the first copy is gone, first.Get() is null,
        // and a null second would pass for the same screen.
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second == first.Get(), !c.fresh);
        // A reused screen counts on from 40 to 41, while a fresh one starts at 0 and reaches 1.
        EXPECT_EQ(second->opened, c.fresh ? 1 : 41);
        EXPECT_TRUE(ui->IsUICanvasOpened(c.id));
        // Ends the round with the screen closed and any destruction carried out. Home stays made,
        // so its second round starts from the same copy and sets the counter to 40 again.
        ui->CloseUI(c.id);
        backend.Step();
    }
}

TEST_F(Screens, ClosingNeverMakesAScreen) {
    ui->CloseUI(UICanvasID::Home);
    ui->CloseAllUI();
    // The excepted screen must not be made either; it is only left alone if it exists.
    ui->CloseAllUI(UICanvasID::Inet);
    EXPECT_TRUE(ui->UICanvasDict.empty());
    EXPECT_EQ(g_built, 0);
    EXPECT_FALSE(ui->IsUICanvasOpened(UICanvasID::Home));
}

TEST_F(Screens, CloseAllWalksTheScreenListInItsOrder) {
    ui->OpenUI(UICanvasID::Lose);
    ui->OpenUI(UICanvasID::Home);
    ui->OpenUI(UICanvasID::Inet);
    pf::LogCapture log;
    ui->CloseAllUI();
    std::vector<std::string> closed;
    // A search limited to position 0 matches only at the start of the text, so other log lines are
    // ignored.
    for (const pf::LogLine& line : log.Lines())
        if (line.text.rfind("Close Canvas ", 0) == 0) closed.push_back(line.text);
    // This is the order of uiCanvasRefList; id order would put Inet last. FlashScreen was never
    // opened and so leaves no line.
    EXPECT_EQ(closed, (std::vector<std::string>{"Close Canvas CanvasInet", "Close Canvas CanvasHome",
                                                "Close Canvas CanvasLose"}));
}

TEST_F(Screens, CloseAllWithAnExceptionKeepsThatOneOpen) {
    ui->OpenUI(UICanvasID::Home);
    ui->OpenUI(UICanvasID::Inet);
    ui->CloseAllUI(UICanvasID::Inet);
    EXPECT_FALSE(ui->IsUICanvasOpened(UICanvasID::Home));
    EXPECT_TRUE(ui->IsUICanvasOpened(UICanvasID::Inet));
}

TEST_F(Screens, ADestroyedScreenReadsClosedAndIsMadeAgain) {
    UICanvas* home = ui->OpenUI(UICanvasID::Home);
    // Destroyed behind the manager's back, so the manager is not told. The screen must read as
    // closed both while destruction is pending and after the frame has carried it out.
    pf::Destroy(home->Owner());
    EXPECT_FALSE(ui->IsUICanvasOpened(UICanvasID::Home));
    backend.Step();
    EXPECT_FALSE(ui->IsUICanvasOpened(UICanvasID::Home));
    ui->CloseUI(UICanvasID::Home);  // nothing to close, nothing made
    EXPECT_EQ(g_built, 1);
    EXPECT_NE(ui->OpenUI(UICanvasID::Home), nullptr);
    EXPECT_EQ(g_built, 2);
}

TEST_F(Screens, CloseDoesNothingOnceTheRootObjectIsGone) {
    CountingScreen* home = Counted(UICanvasID::Home);
    pf::GameObject* root = pf::GameObject::Create("Root", home->GetTransform());
    home->rootObject = root;
    home->Open();
    EXPECT_TRUE(home->IsOpening());
    // Only the child goes. The screen component lives on, so home stays valid and its counter can
    // still be read.
    pf::Destroy(root);
    backend.Step();
    EXPECT_FALSE(home->IsOpening());
    home->Close();
    EXPECT_EQ(home->closed, 0);
}

TEST_F(Screens, TheTypedVariantsCheckTheScreenClass) {
    EXPECT_NE(ui->GetUICanvas<CanvasFlashScreen>(UICanvasID::FlashScreen), nullptr);
    pf::LogCapture log;
    // The screen already exists from the call above, so the null comes from the type check and not
    // from a missing template.
    EXPECT_EQ(ui->OpenUI<CanvasInet>(UICanvasID::FlashScreen), nullptr);
    EXPECT_TRUE(log.Contains("UIManager: screen FlashScreen is not of the requested type"));
}

TEST_F(Screens, AnotherManagerInTheSceneRemovesItself) {
    const pf::Ref<pf::GameObject> second = pf::GameObject::Create("UIManager 2");
    second->AddComponent<UIManager>();
    backend.Step();
    // The first manager keeps its place and the newcomer goes, the reverse of the scene switcher's
    // rule.
    EXPECT_EQ(UIManager::Ins(), ui);
    EXPECT_FALSE(second);
}

// --- flash -----------------------------------------------------------------------------------

class Flash : public Screens {
protected:
    CanvasFlashScreen* flash = nullptr;
    pf::Image* cover = nullptr;

    void SetUp() override {
        Screens::SetUp();
        flash = ui->OpenUI<CanvasFlashScreen>(UICanvasID::FlashScreen);
        ASSERT_NE(flash, nullptr);
        // The cover is found by name among the direct children only, so a deeper or renamed one
        // would fail the assertion below.
        for (pf::Transform* child : flash->GetTransform()->Children())
            if (child->Owner()->Name() == "Cover") cover = child->Owner()->GetComponent<pf::Image>();
        ASSERT_NE(cover, nullptr);
    }
    // The cover's alpha after `seconds` of frames.
    float AlphaAfter(float seconds) {
        // Each call moves the game on, so the times of successive calls add up.
        backend.RunFrames(Frames(seconds));
        return cover->color.a;
    }
};

TEST_F(Flash, InCoversWithinTheReloadDelayAndOutUncoversWithinTheCloseDelay) {
    // The order matters: "in" starts from the clear cover of a fresh opening and leaves it at 1,
    // which is where "out" starts. "out" ends at 0, ready for the next time scale. atOnce is the
    // alpha right after the call, before any frame.
    const struct {
        const char* name;
        void (*fire)(CanvasFlashScreen&);
        float atOnce;
        float within;  // seconds the transition may take
        float after;
    } cases[] = {
        {"in", [](CanvasFlashScreen& f) { f.FlashIn(); }, 0.f, 0.15f, 1.f},
        {"out", [](CanvasFlashScreen& f) { f.FlashOut(); }, 1.f, 0.35f, 0.f},
    };
    for (const float scale : {1.f, 0.f}) {  // real time: a paused game flashes too
        pf::Time().timeScale = scale;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at time scale " + std::to_string(scale));
            c.fire(*flash);
            EXPECT_FLOAT_EQ(cover->color.a, c.atOnce);
            const float midway = AlphaAfter(0.05f);
            EXPECT_GT(midway, 0.f);
            EXPECT_LT(midway, 1.f);
            // The 0.05 s already run is taken off, so "in" is read at 0.15 s in total and "out" at
            // 0.35 s.
            EXPECT_FLOAT_EQ(AlphaAfter(c.within - 0.05f), c.after);
            EXPECT_EQ(cover->raycastTarget, c.after > 0.f);  // only a covering flash takes touches
        }
    }
}

TEST_F(Flash, AnOpeningStartsClear) {
    flash->FlashIn();
    // Longer than the 0.15 s covering takes, so the cover is fully opaque when the screen closes
    // and a leftover alpha would show after reopening.
    AlphaAfter(0.2f);
    ui->CloseUI(UICanvasID::FlashScreen);
    ui->OpenUI(UICanvasID::FlashScreen);
    backend.Step();
    EXPECT_FLOAT_EQ(cover->color.a, 0.f);
}

}  // namespace
