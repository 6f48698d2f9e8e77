#pragma once
// Base of every screen. A screen shows and hides its root object (its own object unless the
// template names another); derived screens extend the hooks and call the base first.
#include "platform/core/GameObject.h"

class UICanvas : public pf::Behaviour {
public:
    // The object shown and hidden; set by the template, else this screen's own object.
    pf::Ref<pf::GameObject> rootObject;
    // Destroy the root object on closing, so the next opening builds a fresh copy.
    bool isDestroyOnClose = false;

    // The root object's own active flag (false once it is gone).
    virtual bool IsOpening() const;
    // Activates the root object, then runs OnOpenCanvas.
    virtual void Open();
    // Set-up on every opening; the base logs "Open Canvas <name>".
    virtual void OnOpenCanvas();
    // Nothing when the root object is gone; else deactivates it, runs OnCloseCanvas and, with
    // isDestroyOnClose, destroys it.
    virtual void Close();
    // Clean-up on every closing; the base logs "Close Canvas <name>".
    virtual void OnCloseCanvas();

protected:
    void OnCreate() override;
    // The root object unless it is gone or on its way out.
    pf::GameObject* LiveRoot() const;
};
