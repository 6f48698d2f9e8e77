#pragma once
// How the bot plays a level's ending, from what a player sees: through the break-block wall it
// keeps to the column that pays the most for the score it carries (tall blocks count three); on
// the kick-ball road it steers at the nearest creature still ahead; the checkpoint road asks for
// no input.
#include <optional>

class PlayerCon;
class PlayerBonusState;

namespace AutoplayEnding {

// The side position to steer to this frame (the ball's local x), or none when the ending takes
// no input.
std::optional<float> Target(const PlayerCon& player, const PlayerBonusState& bonus);

}  // namespace AutoplayEnding
