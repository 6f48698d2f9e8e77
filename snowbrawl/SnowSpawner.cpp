/*
 * OnCreate turns the ground size into grid counts, which SpawnSnow then fills, so size and spacing
 * must be set before OnCreate runs.
 */
#include "snowbrawl/SnowSpawner.h"

#include "platform/core/Log.h"
#include "snowbrawl/Snow.h"

#include <cmath>

void SnowSpawner::OnCreate() {
    if (Ins.Get() && Ins.Get() != this) pf::Log::Error("Error: There are 2 instances of SnowSpawner !!?");
    Ins = this;
    snowAmountX = snowDistance > 0.f ? int(std::floor(groundWidth / snowDistance)) : 0;
    snowAmountZ = snowDistance > 0.f ? int(std::floor(groundHeight / snowDistance)) : 0;
}

void SnowSpawner::SpawnSnow() {
    if (snowAmountX <= 0 || !snowTemplate) return;
    for (int i = 0; i < snowAmountX; ++i)
        for (int j = 0; j < snowAmountZ; ++j) {
            // Taking off half of (count − 1) centres the row: six piles spaced 3 apart run from
            // −7.5 to 7.5.
            const pf::Vec3 at(snowDistance * (float(i) - float(snowAmountX - 1) / 2.f), 0.f,
                              snowDistance * (float(j) - float(snowAmountZ - 1) / 2.f));
            pf::Instantiate(snowTemplate, at, pf::Quat(1.f, 0.f, 0.f, 0.f), GetTransform());
        }
}
