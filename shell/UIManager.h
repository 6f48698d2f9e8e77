#pragma once
// The screen manager of a scene: screens by UICanvasID, made from their templates the first time
// they are asked for and reused after that (unless a screen destroys itself on closing). A new
// screen starts closed; only Open shows it. Each scene has its own manager, so no screen outlives
// its scene.
#include "base/Enums.h"
#include "base/SingleTons.h"
#include "shell/UICanvas.h"

#include "platform/core/ComponentCast.h"
#include "platform/core/Template.h"

#include <map>
#include <vector>

class UIManager : public SingleTons<UIManager> {
public:
    // Templates by id, read from the asset holder's screen list when the manager is created.
    std::map<UICanvasID, pf::Template<UICanvas>> UICanvasReferenceDict;
    // The ids of that list in its own order, which CloseAllUI follows.
    std::vector<UICanvasID> UICanvasOrder;
    // The live screens made so far.
    std::map<UICanvasID, pf::Ref<UICanvas>> UICanvasDict;
    // The object new screens are made under (none: they are made at the root).
    pf::Ref<pf::GameObject> UICanvasParentTrans;

    // The live screen, made from its template when there is none (or the last one was destroyed).
    // Null, with an error logged, for an id without a template.
    UICanvas* GetUICanvas(UICanvasID id);
    template <class T> T* GetUICanvas(UICanvasID id) { return As<T>(GetUICanvas(id), id); }
    // GetUICanvas, then Open (again, if it is open already: the opening set-up runs once more).
    UICanvas* OpenUI(UICanvasID id);
    template <class T> T* OpenUI(UICanvasID id) { return As<T>(OpenUI(id), id); }
    // Closes the screen if it is open; never makes one.
    void CloseUI(UICanvasID id);
    // A live screen exists for the id and is open.
    bool IsUICanvasOpened(UICanvasID id) const;
    // The screen when it is open, else null (never makes one).
    template <class T> T* GetOpenedUICanvas(UICanvasID id) { return IsUICanvasOpened(id) ? GetUICanvas<T>(id) : nullptr; }
    // CloseUI for every id with a template, in the screen list's order (the second form skips one id).
    void CloseAllUI();
    void CloseAllUI(UICanvasID except);

protected:
    void OnCreate() override;

private:
    UICanvas* LiveScreen(UICanvasID id) const;
    template <class T> static T* As(UICanvas* screen, UICanvasID id) {
        T* typed = pf::ComponentCast<T>(screen);  // as dynamic_cast, with the answer kept per type
        if (screen && !typed) ReportWrongType(id);
        return typed;
    }
    static void ReportWrongType(UICanvasID id);
};
