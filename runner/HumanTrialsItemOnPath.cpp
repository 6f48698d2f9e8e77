/*
 * Destroys the whole game object it sits on, not just itself.
 */
#include "runner/HumanTrialsItemOnPath.h"

#include "platform/core/Engine.h"

void HumanTrialsItemOnPath::OnStart() { pf::Destroy(Owner()); }
