/*
 * Marks its owner to survive scene loads when the component is created.
 */
#include "shell/DontDestroyOnLoad.h"

#include "platform/core/Engine.h"

void DontDestroyOnLoad::OnCreate() { pf::SurviveLoads(Owner()); }
