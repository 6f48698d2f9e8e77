#pragma once
// The endings' scene objects as an editor would have laid them out: the wall builder with its
// gate, platform, marker and money bursts; NewEnding with its checkpoint road objects, marker,
// fireworks, launch gate and jump pad; and the templates the builders create copies of (blocks,
// road pieces, checkpoint balls, the chest, the creatures and their black cat).
#include "platform/core/Template.h"

class BreakBlock;
class BreakBlockBuilder;
class GameConfigSO;
class NewEnding;

namespace EndingModels {

BreakBlock* NormalBlock();
BreakBlock* TallBlock();
pf::GameObject* WallRoadPiece();   // 6 units long, centred, its top 0.5 above its origin
pf::GameObject* SmallRoadPiece();  // the checkpoint road: 4 units long, centred, top at 0
pf::GameObject* RoadPiece();       // the kick-ball road: 8 units long, centred, top at 0
pf::GameObject* CheckpointBall();
pf::GameObject* Chest();
pf::GameObject* Creature();
pf::GameObject* BlackCat();

// Fills the configuration's ending templates that are still empty.
void FillConfig(GameConfigSO& config);

BreakBlockBuilder* BuildBreakBlockBuilder();
NewEnding* BuildNewEnding();

}  // namespace EndingModels
