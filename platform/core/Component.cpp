/*
 * Ties components to their game object and to the running engine: owner queries go to the object,
 * while switching a behaviour or handling its routines goes through Engine::Current(), and
 * stopping routines does nothing once no engine exists.
 */
#include "platform/core/Component.h"

#include "platform/core/ActivityVersion.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"

namespace pf {

Transform* Component::GetTransform() const { return owner_->GetTransform(); }
const std::string& Component::Name() const { return owner_->Name(); }
bool Component::CompareTag(const std::string& tag) const { return owner_->CompareTag(tag); }

bool Behaviour::IsActiveAndEnabled() const {
    return enabled_ && !IsDestroyPending() && Owner() && Owner()->ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    BumpActivity();
    // Before the behaviour is created, or while its object is inactive, only the flag changes
    // here; the engine reads enabled_ later, when it creates the behaviour or activates the
    // object.
    if (!created_ || !Owner()->ActiveInHierarchy()) return;
    Engine& engine = Engine::Current();
    if (on) engine.EnableBehaviour(this);
    else engine.DisableBehaviour(this);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!Owner() || !Owner()->ActiveInHierarchy() || IsDestroyPending()) {
        Log::Warning("routine not started: \"" + (Owner() ? Owner()->Name() : std::string("?")) +
                     "\" is inactive");
        return {};
    }
    return Engine::Current().Routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (handle && Engine::Exists()) Engine::Current().Routines().Stop(handle.id);
}

void Behaviour::StopAllRoutines() {
    if (Engine::Exists()) Engine::Current().Routines().StopAll(this);
}

}  // namespace pf
