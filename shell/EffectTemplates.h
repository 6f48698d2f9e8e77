#pragma once
// The game's effect templates, built in code: one particle effect per EffectType (None is an
// empty effect), each in the colours of its event — orb bursts in the orb's colour, glass shards,
// smoke, the death explosion, wall impact debris, the upgrade glow, a button sparkle, the trail.
#include "data/AssetRecords.h"

// Every EffectType in value order, so entry i is type i.
EffectListSO MakeEffectListSO();
// The template of one type (a copy of it is an object with an Effect on its root).
pf::Template<pf::GameObject> MakeEffectTemplate(EffectType type);
