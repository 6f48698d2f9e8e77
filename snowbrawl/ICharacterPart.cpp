/*
 * Tries the body holder before the ball holder, so an object carrying both would count as the
 * body; other colliders give null.
 */
#include "snowbrawl/ICharacterPart.h"

#include "base/ColliderEM.h"
#include "platform/core/GameObject.h"
#include "snowbrawl/BallHolder.h"
#include "snowbrawl/HumanHolder.h"

ICharacterPart* CharacterPartOf(pf::Collider* collider) {
    using Norvik::ExtensionMethod::ColliderEM;
    if (HumanHolder* body = ColliderEM::GetComponentFromCache<HumanHolder>(collider)) return body;
    if (BallHolder* ball = ColliderEM::GetComponentFromCache<BallHolder>(collider)) return ball;
    return nullptr;
}
