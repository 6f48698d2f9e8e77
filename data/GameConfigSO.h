#pragma once
// The game's tuning and look record, read from content/game_config.json. Lists marked "by ItemId"
// hold one entry per character in ItemId order (48), "by BallId" one per ball in BallId order (26);
// a list of another length stops start-up with a message naming the file and the list.
//
// The models, templates and trails are built by later code from these looks: it fills the builder
// and template slots, and callers create copies through the *Template accessors.
#include "platform/tween/AnimationCurve.h"
#include "data/Looks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "base/Enums.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameConfigSO {
public:
    // Fade of glass, gates, jump pads and speed zones by distance to the ball (input 0 far, 1 near).
    pf::AnimationCurve glassAlphaCurve;
    pf::Template<pf::GameObject> breakBlockTemplates;
    pf::Template<pf::GameObject> tallBreakBlockTemplates;
    // Character shop buttons: hard-locked, unlocked, locked.
    IconLook buttonLockBackground, buttonUnlockBackground, buttonAlphaLockBG;
    // Ball shop buttons by BallState.
    IconLook buttonBallHarLockBG, buttonBallLockBG, buttonBallUnlockBG, buttonBallEquipedBG;
    std::vector<CharacterLook> alphabetList;   // by ItemId: riders
    std::vector<DisplayPose> alphabetUIList;   // by ItemId: character shop previews
    std::vector<BallLook> playerBallList;      // by BallId: the player's ball
    // Stack and bot balls, picked at random; the first 26 are the balls in BallId order, so a
    // BallId indexes it too.
    std::vector<BallId> stackBallList;
    std::vector<DisplayPose> playerBallUIList;  // by BallId: ball shop and offer previews
    std::vector<IconLook> alphabetLockIconList, alphabetUnlockIconList;  // by ItemId
    std::vector<IconLook> ballLockIconList, ballUnlockIconList;          // by BallId
    std::vector<TrailLook> trailList;                                    // by BallId
    pf::Template<pf::GameObject> smallRoadTemplate, checkPointTemplate;  // enemy-ball ending
    pf::Template<pf::GameObject> roadTemplate, chestTemplate;            // kick-ball ending
    pf::Template<pf::GameObject> creatureTemplate, blackCat;             // creatures of the new endings

    // Builder slots, filled by the model code.
    std::function<pf::GameObject*(ItemId, const CharacterLook&)> riderBuilder;
    std::function<pf::GameObject*(ItemId, const CharacterLook&, const DisplayPose&)> riderDisplayBuilder;
    std::function<pf::GameObject*(BallId, const BallLook&)> ballBuilder;
    std::function<pf::GameObject*(BallId, const BallLook&, const DisplayPose&)> ballDisplayBuilder;
    std::function<pf::GameObject*(BallId, const TrailLook&)> trailBuilder;

    // Reads the content file; false with one message naming the file, the field and what was
    // expected. Builder and template slots are left as they are.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(std::string_view text, const std::string& fileName, std::string& error);

    // Entries by enumeration; null (and a configuration error logged) outside the list.
    const CharacterLook* Alphabet(ItemId id) const;
    const DisplayPose* AlphabetUI(ItemId id) const;
    const BallLook* PlayerBall(BallId id) const;
    const DisplayPose* PlayerBallUI(BallId id) const;
    const IconLook* AlphabetIcon(ItemId id, bool unlocked) const;
    const IconLook* BallIcon(BallId id, bool unlocked) const;
    const TrailLook* Trail(BallId id) const;
    // The stack-ball entry at `index` (a random index or a BallId value).
    const BallLook* StackBall(int index) const;
    // The ball shop button background for a state.
    const IconLook& BallButtonBackground(BallState state) const;

    // Templates that build a copy through the builder slots (a copy of nothing, logged, while a
    // slot is empty or the id is outside its list).
    pf::Template<pf::GameObject> AlphabetTemplate(ItemId id) const;
    pf::Template<pf::GameObject> AlphabetUITemplate(ItemId id) const;
    pf::Template<pf::GameObject> PlayerBallTemplate(BallId id) const;
    pf::Template<pf::GameObject> StackBallTemplate(int index) const;
    pf::Template<pf::GameObject> PlayerBallUITemplate(BallId id) const;
    pf::Template<pf::GameObject> TrailTemplate(BallId id) const;
};
