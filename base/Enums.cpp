/*
 * Keeps one table per enumeration, pairing each listed value with its identifier as text, and
 * hands it out as a read-only span through a specialisation of EnumEntries. The tables are
 * constants with static storage, so the spans stay valid for the whole run and can be read from
 * several threads without locking. The lists are kept by hand: a new enumerator has no text here
 * until it gets a NAMED entry and the array size is raised.
 */
#include "base/Enums.h"

#include <array>

// The names come from the value identifiers themselves, so a text form can never drift from its value.
#define NAMED(Type, name) EnumEntry<Type>{Type::name, #name}

// NAMED(UICanvasID, Home) becomes EnumEntry<UICanvasID>{UICanvasID::Home, "Home"}, so a name that
// is not an enumerator does not compile. A full specialisation is an ordinary function with a
// single definition, which is why these bodies stand in a source file.
template <> std::span<const EnumEntry<UICanvasID>> EnumEntries<UICanvasID>() {
    // The size has to match the list. Too small a number does not compile; too large a one does,
    // and fills the end with entries made from empty braces that stand for no listed name. The
    // outer braces belong to std::array, the inner ones to the array inside it.
    static constexpr std::array<EnumEntry<UICanvasID>, 25> kEntries{{
        NAMED(UICanvasID, Home), NAMED(UICanvasID, GamePlay), NAMED(UICanvasID, Setting),
        NAMED(UICanvasID, EndGame), NAMED(UICanvasID, AlphabetShop), NAMED(UICanvasID, BallShop),
        NAMED(UICanvasID, UpgradePopup), NAMED(UICanvasID, Lose), NAMED(UICanvasID, FlashScreen),
        NAMED(UICanvasID, Popup), NAMED(UICanvasID, Inet), NAMED(UICanvasID, PopupAlpha),
        NAMED(UICanvasID, LevelGift), NAMED(UICanvasID, HomeUnlock), NAMED(UICanvasID, HomeTowerun),
        NAMED(UICanvasID, GameplayTowerun), NAMED(UICanvasID, EndGameTowerun), NAMED(UICanvasID, LoseTowerun),
        NAMED(UICanvasID, HomeSnowbrawl), NAMED(UICanvasID, GameplaySnowbrawl),
        NAMED(UICanvasID, EndGameSnowbrawl), NAMED(UICanvasID, AlphabetShopSnowbrawl),
        NAMED(UICanvasID, ReviveSnowbrawl), NAMED(UICanvasID, SelectMiniGame),
        NAMED(UICanvasID, EndGameSnowbrawl2),
    }};
    // The span only points at kEntries; without static it would dangle after the return.
    return kEntries;
}

// These texts have to equal the engine's scene names: TowerunAutoplay compares
// ToString(Scene::Towerun) with the active scene's name to know where it is. Renaming an
// enumerator therefore means renaming its scene as well.
template <> std::span<const EnumEntry<Scene>> EnumEntries<Scene>() {
    static constexpr std::array<EnumEntry<Scene>, 3> kEntries{{
        NAMED(Scene, Game), NAMED(Scene, Towerun), NAMED(Scene, Snowbrawl),
    }};
    return kEntries;
}

// Nothing here ties an entry's position to its numeric value, so take the value from the entry and
// not from the loop index.
template <> std::span<const EnumEntry<SoundType>> EnumEntries<SoundType>() {
    static constexpr std::array<EnumEntry<SoundType>, 21> kEntries{{
        NAMED(SoundType, GlassBreak), NAMED(SoundType, BonusWall), NAMED(SoundType, CollectOrb),
        NAMED(SoundType, Crash), NAMED(SoundType, EatEnemy), NAMED(SoundType, Fall),
        NAMED(SoundType, GlassShatter), NAMED(SoundType, Jump), NAMED(SoundType, Landing),
        NAMED(SoundType, ObstacleBump), NAMED(SoundType, SelectItem), NAMED(SoundType, SpeedBoost),
        NAMED(SoundType, Purchase), NAMED(SoundType, StoreClick), NAMED(SoundType, NewItemUnlock),
        NAMED(SoundType, StoreItemClick), NAMED(SoundType, Winning), NAMED(SoundType, PoorCreatureDie),
        NAMED(SoundType, End2JumpPad), NAMED(SoundType, End1EmojiCollide), NAMED(SoundType, Burn),
    }};
    return kEntries;
}

// A single value still gets a table, so generic code can loop over it like the others.
template <> std::span<const EnumEntry<MusicType>> EnumEntries<MusicType>() {
    static constexpr std::array<EnumEntry<MusicType>, 1> kEntries{{
        NAMED(MusicType, Casual),
    }};
    return kEntries;
}

// None is an entry like the rest, with the text "None", so a loop over the table meets it too and
// has to skip it where a real effect is needed.
template <> std::span<const EnumEntry<EffectType>> EnumEntries<EffectType>() {
    static constexpr std::array<EnumEntry<EffectType>, 18> kEntries{{
        NAMED(EffectType, None), NAMED(EffectType, BallTrail), NAMED(EffectType, DeathExplode),
        NAMED(EffectType, OrbBlueCollected), NAMED(EffectType, OrbRedCollected),
        NAMED(EffectType, OrbYellowCollected), NAMED(EffectType, EnemyBallCollected),
        NAMED(EffectType, UpgradeGlowUp), NAMED(EffectType, WallImpact), NAMED(EffectType, GlassBreak),
        NAMED(EffectType, ButtonClick), NAMED(EffectType, GlassGreen), NAMED(EffectType, GlassRed),
        NAMED(EffectType, Smoke), NAMED(EffectType, GlassPurple), NAMED(EffectType, BreakObstacle),
        NAMED(EffectType, BreakBumper), NAMED(EffectType, TallBreakBolckDestroyed),
    }};
    return kEntries;
}

// The text follows the identifier letter for letter, as in CamFolloowOldPPos. Respelling it means
// renaming the enumerator, and this entry stops compiling until it is changed as well.
template <> std::span<const EnumEntry<CameraPositionType>> EnumEntries<CameraPositionType>() {
    static constexpr std::array<EnumEntry<CameraPositionType>, 11> kEntries{{
        NAMED(CameraPositionType, CamFollowPos), NAMED(CameraPositionType, CamBonusPos),
        NAMED(CameraPositionType, CamZoomInPos), NAMED(CameraPositionType, CamFollowNewPos),
        NAMED(CameraPositionType, CamFolloowOldPPos), NAMED(CameraPositionType, CamStartPos),
        NAMED(CameraPositionType, CamEndingPos), NAMED(CameraPositionType, CamNewEndingPos),
        NAMED(CameraPositionType, CamNewEndingPos2), NAMED(CameraPositionType, CamShootBall),
        NAMED(CameraPositionType, CamTowerun),
    }};
    return kEntries;
}

// The letters A to Z take positions 0 to 25 and the named items follow from 26. Case is part of
// the text: Squid456 has a capital and squid has none, so a lookup by text must use the exact
// spelling.
template <> std::span<const EnumEntry<ItemId>> EnumEntries<ItemId>() {
    static constexpr std::array<EnumEntry<ItemId>, 48> kEntries{{
        NAMED(ItemId, A), NAMED(ItemId, B), NAMED(ItemId, C), NAMED(ItemId, D), NAMED(ItemId, E),
        NAMED(ItemId, F), NAMED(ItemId, G), NAMED(ItemId, H), NAMED(ItemId, I), NAMED(ItemId, J),
        NAMED(ItemId, K), NAMED(ItemId, L), NAMED(ItemId, M), NAMED(ItemId, N), NAMED(ItemId, O),
        NAMED(ItemId, P), NAMED(ItemId, Q), NAMED(ItemId, R), NAMED(ItemId, S), NAMED(ItemId, T),
        NAMED(ItemId, U), NAMED(ItemId, V), NAMED(ItemId, W), NAMED(ItemId, X), NAMED(ItemId, Y),
        NAMED(ItemId, Z), NAMED(ItemId, Squid456), NAMED(ItemId, squid), NAMED(ItemId, pikachu),
        NAMED(ItemId, doremon), NAMED(ItemId, Zombie), NAMED(ItemId, harley), NAMED(ItemId, luffy),
        NAMED(ItemId, wolverine), NAMED(ItemId, blackpanther), NAMED(ItemId, mabu), NAMED(ItemId, jinx),
        NAMED(ItemId, flash), NAMED(ItemId, spiderman), NAMED(ItemId, ironman), NAMED(ItemId, joker),
        NAMED(ItemId, batman), NAMED(ItemId, captain), NAMED(ItemId, naruto), NAMED(ItemId, songoku),
        NAMED(ItemId, thanos), NAMED(ItemId, squidsoilder), NAMED(ItemId, witch),
    }};
    return kEntries;
}

template <> std::span<const EnumEntry<ItemState>> EnumEntries<ItemState>() {
    static constexpr std::array<EnumEntry<ItemState>, 4> kEntries{{
        NAMED(ItemState, Lock), NAMED(ItemState, Unlock), NAMED(ItemState, Equiped),
        NAMED(ItemState, HardLock),
    }};
    return kEntries;
}

// EnumString turns such names into display text at their capitals: EightPool reads "Eight Pool"
// and SpecialA reads "Special A". A new ball's identifier therefore decides how its shown name is
// split.
template <> std::span<const EnumEntry<BallId>> EnumEntries<BallId>() {
    static constexpr std::array<EnumEntry<BallId>, 26> kEntries{{
        NAMED(BallId, DefaultBall), NAMED(BallId, DeepOcean), NAMED(BallId, RockBall), NAMED(BallId, Potion),
        NAMED(BallId, DissolveBall), NAMED(BallId, WaterBall), NAMED(BallId, Universe), NAMED(BallId, Pearl),
        NAMED(BallId, LavaBall), NAMED(BallId, SpaceBall), NAMED(BallId, DiscoBall), NAMED(BallId, BaseBall),
        NAMED(BallId, BasketBall), NAMED(BallId, Donut), NAMED(BallId, Bowling), NAMED(BallId, PepsiBall),
        NAMED(BallId, PlasticBall), NAMED(BallId, BeachBall), NAMED(BallId, EightPool),
        NAMED(BallId, WaterMelon), NAMED(BallId, FootBall), NAMED(BallId, NinePool), NAMED(BallId, SpecialA),
        NAMED(BallId, SpecialB), NAMED(BallId, PorcelainBall), NAMED(BallId, OrnateBall),
    }};
    return kEntries;
}

// The same four names as ItemState in another order: HardLock comes first here and last there. A
// position in one table must not be used in the other.
template <> std::span<const EnumEntry<BallState>> EnumEntries<BallState>() {
    static constexpr std::array<EnumEntry<BallState>, 4> kEntries{{
        NAMED(BallState, HardLock), NAMED(BallState, Lock), NAMED(BallState, Unlock),
        NAMED(BallState, Equiped),
    }};
    return kEntries;
}

template <> std::span<const EnumEntry<PlayerBallEffectBonus>> EnumEntries<PlayerBallEffectBonus>() {
    static constexpr std::array<EnumEntry<PlayerBallEffectBonus>, 3> kEntries{{
        NAMED(PlayerBallEffectBonus, Normal), NAMED(PlayerBallEffectBonus, Shield),
        NAMED(PlayerBallEffectBonus, Booster),
    }};
    return kEntries;
}

template <> std::span<const EnumEntry<BackgroundColor>> EnumEntries<BackgroundColor>() {
    static constexpr std::array<EnumEntry<BackgroundColor>, 5> kEntries{{
        NAMED(BackgroundColor, Bright), NAMED(BackgroundColor, Dark), NAMED(BackgroundColor, Gray),
        NAMED(BackgroundColor, Purple), NAMED(BackgroundColor, Orange),
    }};
    return kEntries;
}

template <> std::span<const EnumEntry<EndLevelType>> EnumEntries<EndLevelType>() {
    static constexpr std::array<EnumEntry<EndLevelType>, 3> kEntries{{
        NAMED(EndLevelType, Original), NAMED(EndLevelType, EnemyBall), NAMED(EndLevelType, KickBall),
    }};
    return kEntries;
}

// The text is the word, not the sign: Plus gives "Plus", so a label such as "+" needs its own
// mapping.
template <> std::span<const EnumEntry<ScoreHandleType>> EnumEntries<ScoreHandleType>() {
    static constexpr std::array<EnumEntry<ScoreHandleType>, 4> kEntries{{
        NAMED(ScoreHandleType, Plus), NAMED(ScoreHandleType, Minus), NAMED(ScoreHandleType, Multiple),
        NAMED(ScoreHandleType, Divide),
    }};
    return kEntries;
}

// A second reward needs the size raised to 2 together with its NAMED entry; with the size left at
// 1 the list does not compile.
template <> std::span<const EnumEntry<FlyRewardType>> EnumEntries<FlyRewardType>() {
    static constexpr std::array<EnumEntry<FlyRewardType>, 1> kEntries{{
        NAMED(FlyRewardType, Money),
    }};
    return kEntries;
}

template <> std::span<const EnumEntry<BallAnimationType>> EnumEntries<BallAnimationType>() {
    static constexpr std::array<EnumEntry<BallAnimationType>, 2> kEntries{{
        NAMED(BallAnimationType, Idle), NAMED(BallAnimationType, Spinning),
    }};
    return kEntries;
}

// Upper and lower case are mixed, as in Orb_blue beside Orb_Red, so text matched against this
// table needs the exact case. Vang_do_xanh, vang_xanh_do and xanh_do_vang hold the same three
// words in different orders and are separate values.
template <> std::span<const EnumEntry<MapObjectType>> EnumEntries<MapObjectType>() {
    static constexpr std::array<EnumEntry<MapObjectType>, 30> kEntries{{
        NAMED(MapObjectType, Ban_le), NAMED(MapObjectType, Bay_xoay), NAMED(MapObjectType, Bumper),
        NAMED(MapObjectType, Chuy_gai), NAMED(MapObjectType, Dinh), NAMED(MapObjectType, End_Of_Road),
        NAMED(MapObjectType, gay_xoay), NAMED(MapObjectType, go_1), NAMED(MapObjectType, jump),
        NAMED(MapObjectType, khung_kinh), NAMED(MapObjectType, speed), NAMED(MapObjectType, tripath_start),
        NAMED(MapObjectType, tripath_end), NAMED(MapObjectType, tripath_switch),
        NAMED(MapObjectType, tru_bua_quay_clockwise), NAMED(MapObjectType, tru_bua_quay_counter_clockwise),
        NAMED(MapObjectType, tru_can_dynamic), NAMED(MapObjectType, tru_can_static),
        NAMED(MapObjectType, Tru_zoay), NAMED(MapObjectType, Orb_blue), NAMED(MapObjectType, Orb_yellow),
        NAMED(MapObjectType, Orb_Red), NAMED(MapObjectType, Vang_do_xanh), NAMED(MapObjectType, vang_xanh_do),
        NAMED(MapObjectType, xanh_do_vang), NAMED(MapObjectType, ba_xanh), NAMED(MapObjectType, red_green),
        NAMED(MapObjectType, green_red), NAMED(MapObjectType, Trap_Thanh_Xoay_Ngang),
        NAMED(MapObjectType, Trap_Riu_Vang),
    }};
    return kEntries;
}

#undef NAMED
