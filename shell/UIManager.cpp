/*
 * Turns screen ids into live screens. The creation hook copies the asset holder's list into a
 * template map and an order list; GetUICanvas then reuses a live screen or builds one, and OpenUI
 * shows it. Queries and closing go through LiveScreen, which never builds, so asking about a
 * screen has no side effect.
 */
#include "shell/UIManager.h"

#include "data/AssetHolder.h"
#include "platform/core/Log.h"

#include <string>

namespace {
// Falls back to the number for an id that has no name, so a log line still identifies it.
std::string IdName(UICanvasID id) {
    const std::string_view name = ToString(id);
    return name.empty() ? std::to_string(int(id)) : std::string(name);
}
}  // namespace

void UIManager::OnCreate() {
    SingleTons::OnCreate();
    if (!IsRegistered()) return;  // a duplicate on its way out
    const AssetHolder* holder = AssetHolder::Ins();
    if (!holder || !holder->uiRefSO) {
        pf::Log::Error("UIManager: no screen list (AssetHolder.uiRefSO) in this scene");
        return;
    }
    // emplace refuses an id it already holds, so for a repeated id the first template wins and the
    // order list names it once.
    for (const UICanvasRef& ref : holder->uiRefSO->uiCanvasRefList)
        if (ref.Canvas && UICanvasReferenceDict.emplace(ref.Id, ref.Canvas).second) UICanvasOrder.push_back(ref.Id);
}

UICanvas* UIManager::LiveScreen(UICanvasID id) const {
    const auto it = UICanvasDict.find(id);
    if (it == UICanvasDict.end()) return nullptr;
    UICanvas* screen = it->second.Get();
    // Destruction may be pending on the component or on its whole object; either way the screen is
    // treated as gone and a new one can be made.
    if (!screen || screen->IsDestroyPending() || screen->Owner()->IsDestroyPending()) return nullptr;
    return screen;
}

UICanvas* UIManager::GetUICanvas(UICanvasID id) {
    if (UICanvas* live = LiveScreen(id)) return live;
    const auto tpl = UICanvasReferenceDict.find(id);
    if (tpl == UICanvasReferenceDict.end()) {
        pf::Log::Error("UIManager: no template for screen " + IdName(id));
        return nullptr;
    }
    pf::GameObject* parent = UICanvasParentTrans.Get();
    UICanvas* screen = pf::Instantiate(tpl->second, parent ? parent->GetTransform() : nullptr);
    if (!screen) {
        pf::Log::Error("UIManager: the template of screen " + IdName(id) + " made nothing");
        return nullptr;
    }
    // Shown only by Open, so asking for a screen never puts it on top of the others.
    // (Inside an outer build the screen's creation hook has not run yet: its root is its object.)
    pf::GameObject* root = screen->rootObject ? screen->rootObject.Get() : screen->Owner();
    root->SetActive(false);
    // Replaces the stale reference left by a destroyed screen, if there was one.
    UICanvasDict[id] = screen;
    return screen;
}

UICanvas* UIManager::OpenUI(UICanvasID id) {
    UICanvas* screen = GetUICanvas(id);
    if (screen) screen->Open();
    return screen;
}

bool UIManager::IsUICanvasOpened(UICanvasID id) const {
    const UICanvas* screen = LiveScreen(id);
    return screen && screen->IsOpening();
}

void UIManager::CloseUI(UICanvasID id) {
    // LiveScreen cannot return null here, because IsUICanvasOpened has just found the same screen.
    if (IsUICanvasOpened(id)) LiveScreen(id)->Close();
}

void UIManager::CloseAllUI() {
    // Walks the order list, not UICanvasDict, so a closing hook that asks for a new screen can add
    // to the dictionary without disturbing the loop.
    for (const UICanvasID id : UICanvasOrder) CloseUI(id);
}

void UIManager::CloseAllUI(UICanvasID except) {
    for (const UICanvasID id : UICanvasOrder)
        if (id != except) CloseUI(id);
}

// Defined here so that the As template in the header needs no logging include.
void UIManager::ReportWrongType(UICanvasID id) {
    pf::Log::Error("UIManager: screen " + IdName(id) + " is not of the requested type");
}
