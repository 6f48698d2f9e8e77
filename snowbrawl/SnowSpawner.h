#pragma once
// Lays the snow piles out in a grid centred on the world origin.
#include "platform/core/Component.h"
#include "platform/core/Template.h"

class Snow;

class SnowSpawner : public pf::Behaviour {
public:
    static inline pf::Ref<SnowSpawner> Ins;

    float groundWidth = 18.f, groundHeight = 18.f, snowDistance = 3.f;
    pf::Template<Snow> snowTemplate;
    int snowAmountX = 0, snowAmountZ = 0;

    // One pile per grid point, as children of the spawner; nothing when the grid is empty.
    void SpawnSnow();

protected:
    void OnCreate() override;
};
