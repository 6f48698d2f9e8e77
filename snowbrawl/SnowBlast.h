#pragma once
// The white burst left where a snowball breaks; it removes itself when its particles are gone.
#include "platform/core/Transform.h"

void SpawnSnowBlast(const pf::Vec3& position, float scale);
