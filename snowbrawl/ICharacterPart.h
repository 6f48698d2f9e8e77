#pragma once
// What snow piles and snowballs touch of a character: its body holder or its ball holder.
namespace pf {
class Collider;
}
class Character;

class ICharacterPart {
public:
    virtual ~ICharacterPart() = default;
    // A new snowball, or one more power when one is held.
    virtual void CollectSnow() = 0;
    // The character is standing (not knocked down).
    virtual bool IsCanCollect() = 0;
    virtual Character* GetMyCharacter() = 0;
};

// The part on a collider's object (through the collider cache), or null.
ICharacterPart* CharacterPartOf(pf::Collider* collider);
