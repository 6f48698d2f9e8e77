#pragma once
// Rider models: a small rounded figure (body, head, arms and legs) standing with its feet at the
// model's origin and facing +Z. The letter characters show their letter on the front and back of
// the body; the named characters differ by their colours and a prop. The root carries an animator
// whose triggers are the rider animations the game asks for ("Idle", "Run", "Die", "Kick",
// "Dance", "DownUp"; "Spin" too), each entering the state of the same name from any state.
#include "data/Looks.h"
#include "base/Enums.h"

#include <string>
#include <vector>

namespace pf {
class GameObject;
}

// The trigger (and state) names of every rider animator.
const std::vector<std::string>& RiderAnimationNames();
// The props the rider builder draws (others are logged and left out).
const std::vector<std::string>& RiderPropNames();

pf::GameObject* BuildRiderModel(ItemId id, const CharacterLook& look);
// A shop preview: the same figure posed by the display record.
pf::GameObject* BuildRiderDisplay(ItemId id, const CharacterLook& look, const DisplayPose& pose);
