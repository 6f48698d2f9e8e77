#pragma once
// Base of the scene managers (GameManager, DataManager, UIManager, ...): the first live instance
// registers itself, a later duplicate destroys its own object. The registration is a weak handle,
// so once the registered object is destroyed (a scene reload) the next one created takes its place.
//
//   class DataManager : public SingleTons<DataManager> {
//       void OnCreate() override {
//           SingleTons::OnCreate();
//           if (!IsRegistered()) return;  // a duplicate on its way out
//           ...
//       }
//   };
#include "platform/core/Engine.h"

template <class T>
class SingleTons : public pf::Behaviour {
public:
    // The registered instance, empty once its object has been destroyed. Kept untyped so code
    // that only needs a host for routines can read it without T's definition.
    static inline pf::Ref<pf::Behaviour> ins;

    // Mark the registered instance to survive scene loads.
    bool isDontDesTroyOnLoad = false;

    static T* Ins() { return static_cast<T*>(ins.Get()); }
    // A registered instance exists and is not being destroyed.
    static bool HasLiveInstance() {
        const pf::Behaviour* b = ins.Get();
        return b && !b->IsDestroyPending();
    }

protected:
    void OnCreate() override {
        if (!HasLiveInstance()) {
            ins = this;
            if (isDontDesTroyOnLoad) pf::SurviveLoads(Owner());
        } else if (ins.Get() != this) {
            pf::Destroy(Owner());
        }
    }

    bool IsRegistered() const { return ins.Get() == this; }
};
