#pragma once
// The game's shared identifiers. Several of them are stored in the saved record as integers, so
// their values are a file format: never renumber, never close a gap.
//
// Every enumeration has a text form equal to its value name (ToString / ParseEnum below).
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

enum class UICanvasID : std::int32_t {
    // main mode
    Home = 0, GamePlay = 1, Setting = 2, EndGame = 3, AlphabetShop = 4, BallShop = 5, UpgradePopup = 6,
    Lose = 7, FlashScreen = 8, Popup = 9, Inet = 10, PopupAlpha = 11, LevelGift = 12, HomeUnlock = 13,
    // Towerun
    HomeTowerun = 100, GameplayTowerun = 101, EndGameTowerun = 102, LoseTowerun = 103,
    // Snowbrawl (the mini-game select screen sits here although the main home opens it)
    HomeSnowbrawl = 200, GameplaySnowbrawl = 201, EndGameSnowbrawl = 202, AlphabetShopSnowbrawl = 203,
    ReviveSnowbrawl = 204, SelectMiniGame = 205, EndGameSnowbrawl2 = 206,
};

// The playable scenes; each value's name is also the scene's name.
enum class Scene : std::int32_t { Game = 0, Towerun = 1, Snowbrawl = 2 };

enum class SoundType : std::int32_t {
    GlassBreak = 0, BonusWall = 1, CollectOrb = 2, Crash = 3, EatEnemy = 4, Fall = 5, GlassShatter = 6,
    Jump = 7, Landing = 8, ObstacleBump = 9, SelectItem = 10, SpeedBoost = 11, Purchase = 12,
    StoreClick = 13, NewItemUnlock = 14, StoreItemClick = 15, Winning = 16, PoorCreatureDie = 17,
    End2JumpPad = 18, End1EmojiCollide = 19, Burn = 20,
};

enum class MusicType : std::int32_t { Casual = 0 };

enum class EffectType : std::int32_t {
    None = 0, BallTrail = 1, DeathExplode = 2, OrbBlueCollected = 3, OrbRedCollected = 4,
    OrbYellowCollected = 5, EnemyBallCollected = 6, UpgradeGlowUp = 7, WallImpact = 8, GlassBreak = 9,
    ButtonClick = 10, GlassGreen = 11, GlassRed = 12, Smoke = 13, GlassPurple = 14, BreakObstacle = 15,
    BreakBumper = 16, TallBreakBolckDestroyed = 17,
};

enum class CameraPositionType : std::int32_t {
    CamFollowPos = 0, CamBonusPos = 1, CamZoomInPos = 2, CamFollowNewPos = 3, CamFolloowOldPPos = 4,
    CamStartPos = 5, CamEndingPos = 6, CamNewEndingPos = 7, CamNewEndingPos2 = 8, CamShootBall = 9,
    CamTowerun = 10,
};

// Rider characters; the value indexes the character lists of the configuration.
enum class ItemId : std::int32_t {
    A = 0, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Squid456 = 26, squid = 27, pikachu = 28, doremon = 29, Zombie = 30, harley = 31, luffy = 32,
    wolverine = 33, blackpanther = 34, mabu = 35, jinx = 36, flash = 37, spiderman = 38, ironman = 39,
    joker = 40, batman = 41, captain = 42, naruto = 43, songoku = 44, thanos = 45, squidsoilder = 46,
    witch = 47,
};

enum class ItemState : std::int32_t { Lock = 0, Unlock = 1, Equiped = 2, HardLock = 3 };

// Ball skins; the value indexes the ball lists of the configuration.
enum class BallId : std::int32_t {
    DefaultBall = 0, DeepOcean = 1, RockBall = 2, Potion = 3, DissolveBall = 4, WaterBall = 5,
    Universe = 6, Pearl = 7, LavaBall = 8, SpaceBall = 9, DiscoBall = 10, BaseBall = 11, BasketBall = 12,
    Donut = 13, Bowling = 14, PepsiBall = 15, PlasticBall = 16, BeachBall = 17, EightPool = 18,
    WaterMelon = 19, FootBall = 20, NinePool = 21, SpecialA = 22, SpecialB = 23, PorcelainBall = 24,
    OrnateBall = 25,
};

// Not the order of ItemState: HardLock is 0 here.
enum class BallState : std::int32_t { HardLock = 0, Lock = 1, Unlock = 2, Equiped = 3 };

enum class PlayerBallEffectBonus : std::int32_t { Normal = 0, Shield = 1, Booster = 2 };

enum class BackgroundColor : std::int32_t { Bright = 0, Dark = 1, Gray = 2, Purple = 3, Orange = 4 };

enum class EndLevelType : std::int32_t { Original = 0, EnemyBall = 1, KickBall = 2 };

enum class ScoreHandleType : std::int32_t { Plus = 0, Minus = 1, Multiple = 2, Divide = 3 };

enum class FlyRewardType : std::int32_t { Money = 0 };

enum class BallAnimationType : std::int32_t { Idle = 0, Spinning = 1 };

// Level designers' labels of the placeable track objects, stored in level data as listed.
enum class MapObjectType : std::int32_t {
    Ban_le = 0, Bay_xoay = 1, Bumper = 2, Chuy_gai = 3, Dinh = 4, End_Of_Road = 5, gay_xoay = 6, go_1 = 7,
    jump = 8, khung_kinh = 9, speed = 10, tripath_start = 11, tripath_end = 12, tripath_switch = 13,
    tru_bua_quay_clockwise = 14, tru_bua_quay_counter_clockwise = 15, tru_can_dynamic = 16,
    tru_can_static = 17, Tru_zoay = 18, Orb_blue = 19, Orb_yellow = 20, Orb_Red = 21, Vang_do_xanh = 22,
    vang_xanh_do = 23, xanh_do_vang = 24, ba_xanh = 25, red_green = 26, green_red = 27,
    Trap_Thanh_Xoay_Ngang = 28, Trap_Riu_Vang = 29,
};

// --- text forms --------------------------------------------------------------------------------

template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
};

// Every value of E with its name, in declaration order. Defined for each enumeration above.
template <class E> std::span<const EnumEntry<E>> EnumEntries();

template <> std::span<const EnumEntry<UICanvasID>> EnumEntries<UICanvasID>();
template <> std::span<const EnumEntry<Scene>> EnumEntries<Scene>();
template <> std::span<const EnumEntry<SoundType>> EnumEntries<SoundType>();
template <> std::span<const EnumEntry<MusicType>> EnumEntries<MusicType>();
template <> std::span<const EnumEntry<EffectType>> EnumEntries<EffectType>();
template <> std::span<const EnumEntry<CameraPositionType>> EnumEntries<CameraPositionType>();
template <> std::span<const EnumEntry<ItemId>> EnumEntries<ItemId>();
template <> std::span<const EnumEntry<ItemState>> EnumEntries<ItemState>();
template <> std::span<const EnumEntry<BallId>> EnumEntries<BallId>();
template <> std::span<const EnumEntry<BallState>> EnumEntries<BallState>();
template <> std::span<const EnumEntry<PlayerBallEffectBonus>> EnumEntries<PlayerBallEffectBonus>();
template <> std::span<const EnumEntry<BackgroundColor>> EnumEntries<BackgroundColor>();
template <> std::span<const EnumEntry<EndLevelType>> EnumEntries<EndLevelType>();
template <> std::span<const EnumEntry<ScoreHandleType>> EnumEntries<ScoreHandleType>();
template <> std::span<const EnumEntry<FlyRewardType>> EnumEntries<FlyRewardType>();
template <> std::span<const EnumEntry<BallAnimationType>> EnumEntries<BallAnimationType>();
template <> std::span<const EnumEntry<MapObjectType>> EnumEntries<MapObjectType>();

// Number of values (the sentinel "none left" of ItemId and BallId targets).
template <class E> int EnumCount() { return int(EnumEntries<E>().size()); }

// True when `raw` is the value of one of E's names (gaps and out-of-range values are not).
template <class E> bool IsDefined(std::int32_t raw) {
    for (const EnumEntry<E>& e : EnumEntries<E>())
        if (std::int32_t(e.value) == raw) return true;
    return false;
}

// The value's name; a value outside the enumeration has the empty name.
template <class E> std::string_view ToString(E value) {
    for (const EnumEntry<E>& e : EnumEntries<E>())
        if (e.value == value) return e.name;
    return {};
}

template <class E> std::optional<E> ParseEnum(std::string_view name) {
    for (const EnumEntry<E>& e : EnumEntries<E>())
        if (e.name == name) return e.value;
    return std::nullopt;
}

// The k-th value in declaration order (k = value for the enumerations without gaps).
template <class E> E EnumAt(int k) { return EnumEntries<E>()[size_t(k)].value; }
