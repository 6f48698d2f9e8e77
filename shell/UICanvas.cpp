/*
 * Shows and hides a screen through its root's active flag; Open, Close and IsOpening reach it by
 * LiveRoot, so a root awaiting destruction already counts as gone.
 */
#include "shell/UICanvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

void UICanvas::OnCreate() {
    // Fills in only an unset root, so one named by the template is kept.
    if (!rootObject) rootObject = Owner();
}

pf::GameObject* UICanvas::LiveRoot() const {
    pf::GameObject* root = rootObject.Get();
    return root && !root->IsDestroyPending() ? root : nullptr;
}

bool UICanvas::IsOpening() const {
    const pf::GameObject* root = LiveRoot();
    return root && root->ActiveSelf();
}

void UICanvas::Open() {
    pf::GameObject* root = LiveRoot();
    if (!root) {
        pf::Log::Error("Open Canvas " + Owner()->Name() + ": its root object is gone");
        return;
    }
    root->SetActive(true);
    OnOpenCanvas();
}

void UICanvas::OnOpenCanvas() { pf::Log::Info("Open Canvas " + Owner()->Name()); }

void UICanvas::Close() {
    pf::GameObject* root = LiveRoot();
    if (!root) return;
    root->SetActive(false);
    // Runs before the destruction below, so a derived screen's clean-up can still use the root.
    OnCloseCanvas();
    if (isDestroyOnClose) pf::Destroy(root);
}

void UICanvas::OnCloseCanvas() { pf::Log::Info("Close Canvas " + Owner()->Name()); }
