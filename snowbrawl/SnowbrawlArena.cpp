/*
 * Assembles the whole scene from the content values: sky and ground, pile spawner, characters,
 * managers and cameras, joined by direct pointers. The player is built before the game manager and
 * the camera target because both take a pointer from it. Player and bots get the same body, ball,
 * shield and label from BuildCharacterParts, and each builder then adds its own settings. Piles
 * and snowballs are not created here; their templates are functions handed to the spawner and the
 * ball holders.
 */
#include "snowbrawl/SnowbrawlArena.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/VirtualCamera.h"
#include "platform/render/WorldText.h"
#include "shell/ShellRig.h"
#include "snowbrawl/ArenaCameraManager.h"
#include "snowbrawl/BallHolder.h"
#include "snowbrawl/Border.h"
#include "snowbrawl/Bot.h"
#include "snowbrawl/BotDefenseSystem.h"
#include "snowbrawl/CameraTarget.h"
#include "snowbrawl/GameManagerSnowbrawl.h"
#include "snowbrawl/HumanHolder.h"
#include "snowbrawl/InputHandler.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"
#include "snowbrawl/LookAtCamera.h"
#include "snowbrawl/Player.h"
#include "snowbrawl/Snow.h"
#include "snowbrawl/SnowBall.h"
#include "snowbrawl/SnowSpawner.h"
#include "snowbrawl/SnowbrawlContent.h"
#include "snowbrawl/SnowbrawlLayers.h"

#include <algorithm>
#include <memory>

namespace {

using pf::Vec3;
using pf::Vec4;
namespace L = SnowbrawlLayers;

constexpr float kBodyRadius = 0.4f;
constexpr float kBodyHeight = 1.6f;
constexpr int kModelCameraDepth = 10;

// The scale goes on the object itself, so a collider added to it later is sized in units of the
// mesh: a box of 1 by 1 covers the whole scaled plane. `lit` false shows the plain colour without
// shading.
pf::GameObject* Solid(const std::string& name, pf::Transform* parent, std::shared_ptr<pf::Mesh> mesh, const Vec4& color,
                      const Vec3& at, const Vec3& scale = Vec3(1.f), bool lit = true) {
    pf::GameObject* go = pf::GameObject::Create(name, parent);
    go->GetTransform()->SetLocalPosition(at);
    go->GetTransform()->SetLocalScale(scale);
    go->AddComponent<pf::MeshRenderer>(std::move(mesh), pf::Material::Create(color, lit));
    return go;
}

void BuildSkyAndLight(const SnowbrawlContent& c) {
    pf::RenderSettings& look = pf::RenderSettings::Current();
    look.skyTop = c.skyTop;
    look.skyHorizon = c.skyHorizon;
    look.skyBottom = c.skyHorizon;
    // Fog takes the colour of the horizon, so far ground fades into the sky without a visible
    // edge.
    look.fogColor = c.skyHorizon;
    look.fogStart = 35.f;
    look.fogEnd = 80.f;
    look.ambient = Vec3(0.62f, 0.66f, 0.74f);
    pf::GameObject* sun = pf::GameObject::Create("Directional Light");
    sun->GetTransform()->SetEuler(Vec3(55.f, -30.f, 0.f));
    sun->AddComponent<pf::Light>();
}

// The snowy floor, its rim and the four walls that keep everyone in.
void BuildGround(const SnowbrawlContent& c) {
    pf::GameObject* arena = pf::GameObject::Create("Arena");
    // The walls stand clear of the farthest push (±8.5) by the player's wall-cast radius.
    const float halfX = std::max(c.groundWidth / 2.f, Character::kArenaLimit + Player::kWallCastRadius + 0.1f);
    // With a limit of 8.5, a cast radius of 1 and a margin of 0.1 the least half size is 9.6, so a
    // ground 18 deep, with a half of 9, is widened to 9.6.
    const float halfZ = std::max(c.groundHeight / 2.f, Character::kArenaLimit + Player::kWallCastRadius + 0.1f);
    // The rim reaches 7 units past the ground on each side and lies slightly below it, so the two
    // planes do not flicker where they overlap.
    Solid("Rim", arena->GetTransform(), pf::Mesh::Plane(pf::Vec2(1.f)), c.groundEdgeColor, Vec3(0.f, -0.02f, 0.f),
          Vec3(2.f * halfX + 14.f, 1.f, 2.f * halfZ + 14.f), false);
    pf::GameObject* ground = Solid("Ground", arena->GetTransform(), pf::Mesh::Plane(pf::Vec2(1.f)), c.groundColor, Vec3(0.f),
                                   Vec3(2.f * halfX, 1.f, 2.f * halfZ), false);
    ground->AddComponent<pf::BoxCollider>(Vec3(1.f, 0.02f, 1.f));

    const float t = c.wallThickness, h = std::max(c.wallHeight, 0.2f);
    struct Wall { Vec3 at; Vec3 size; };
    // Each centre lies half a thickness outside, which puts the inner faces exactly on halfX and
    // halfZ: at a half size of 9.6 and a thickness of 0.5 the centre is at 9.85. The two walls
    // along x are longer by one thickness at each end and fill the corners; the other two fit
    // between them.
    const Wall walls[] = {
        {{0.f, h / 2.f, halfZ + t / 2.f}, {2.f * halfX + 2.f * t, h, t}},
        {{0.f, h / 2.f, -halfZ - t / 2.f}, {2.f * halfX + 2.f * t, h, t}},
        {{halfX + t / 2.f, h / 2.f, 0.f}, {t, h, 2.f * halfZ}},
        {{-halfX - t / 2.f, h / 2.f, 0.f}, {t, h, 2.f * halfZ}},
    };
    for (const Wall& w : walls) {
        pf::GameObject* wall = Solid("Border", arena->GetTransform(), pf::Mesh::RoundedBox(Vec3(1.f), 0.08f), c.wallColor, w.at, w.size);
        // Player's wall cast looks for this layer through borderLm; a wall on another layer would
        // not stop the walk.
        wall->SetLayer(L::kBorder);
        // Tall enough to stop a snowball of any size.
        auto* box = wall->AddComponent<pf::BoxCollider>(Vec3(1.f, 6.f, 1.f));
        // As a trigger the wall pushes nothing back. The player is held by the cast, and a
        // snowball reacts to the Border component found on this object.
        box->SetTrigger(true);
        wall->AddComponent<Border>();
    }
    // Snowy pines around the arena.
    for (const pf::Vec2& at : c.trees) {
        pf::GameObject* tree = pf::GameObject::Create("Tree", arena->GetTransform());
        // The content gives flat points, whose y becomes world z; the same holds for the player's
        // start and the spawn points.
        tree->GetTransform()->SetLocalPosition(Vec3(at.x, 0.f, at.y));
        // The cylinder is 1 high and centred at 0.5, so it stands on the ground. The crown, 3 high
        // around 2, starts at 0.5 and hides the trunk's upper half.
        Solid("Trunk", tree->GetTransform(), pf::Mesh::Cylinder(0.25f, 1.f), Vec4(0.5f, 0.35f, 0.25f, 1.f), Vec3(0.f, 0.5f, 0.f));
        Solid("Crown", tree->GetTransform(), pf::Mesh::Sphere(0.5f, 16, 8), Vec4(0.25f, 0.55f, 0.45f, 1.f), Vec3(0.f, 2.f, 0.f),
              Vec3(2.4f, 3.f, 2.4f));
        Solid("Snowcap", tree->GetTransform(), pf::Mesh::Sphere(0.5f, 16, 8), c.pileColor, Vec3(0.f, 3.1f, 0.f), Vec3(1.4f, 1.f, 1.4f));
    }
}

// The returned function copies the two colours instead of holding on to the content, so it can run
// after the content is gone. Each call builds one complete pile.
pf::Template<Snow> SnowTemplate(const SnowbrawlContent& c) {
    const Vec4 pile = c.pileColor, shadow = c.pileShadowColor;
    return [pile, shadow] {
        pf::GameObject* go = pf::GameObject::Create("Snow");
        go->SetLayer(L::kSnow);
        auto* box = go->AddComponent<pf::BoxCollider>(Vec3(1.f, 1.f, 1.f));
        // Raised by half its height so the box stands on the ground. It sits on the root, not on
        // the visible pile, so its size does not change while the pile shrinks and grows.
        box->SetCenter(Vec3(0.f, 0.5f, 0.f));
        box->SetTrigger(true);
        auto* snow = go->AddComponent<Snow>();
        pf::GameObject* look = pf::GameObject::Create("Pile", go->GetTransform());
        // The same size Respawn grows back to, so a new pile and a returned one look alike.
        look->GetTransform()->SetLocalScale(Vec3(Snow::kFullScale));
        Solid("Shade", look->GetTransform(), pf::Mesh::Sphere(0.5f, 20, 6), shadow, Vec3(0.f, 0.f, 0.f), Vec3(3.6f, 0.15f, 3.6f), false);
        // Sizes in here are multiplied by the parent's 0.4, so this mound of 3 is 1.2 units wide
        // in the arena.
        Solid("Mound", look->GetTransform(), pf::Mesh::Sphere(0.5f, 20, 10), pile, Vec3(0.f, 0.3f, 0.f), Vec3(3.f, 1.6f, 3.f));
        Solid("Top", look->GetTransform(), pf::Mesh::Sphere(0.5f, 16, 8), pile, Vec3(0.4f, 0.9f, -0.25f), Vec3(1.6f, 1.2f, 1.6f));
        snow->orbBlueTf = look->GetTransform();
        return snow;
    };
}

pf::Template<SnowBall> SnowBallTemplate(const SnowbrawlContent& c) {
    const float speed = c.snowballSpeed;
    return [speed] {
        pf::GameObject* go = pf::GameObject::Create("SnowBall");
        go->SetLayer(L::kSnowball);
        auto* ball = go->AddComponent<SnowBall>();
        ball->speed = speed;
        ball->tf = go->GetTransform();
        ball->rb = go->AddComponent<pf::Rigidbody>();
        // Kinematic, because SnowBall moves the transform itself; physics takes over only when the
        // ball reaches a border.
        ball->rb->SetKinematic(true);
        ball->rb->SetUseGravity(false);
        ball->sphereCollider = go->AddComponent<pf::SphereCollider>(0.5f);
        ball->sphereCollider->SetTrigger(true);
        ball->sphereCollider->SetEnabled(false);  // on once thrown
        return ball;
    };
}

// The parts every character shares; `self` is the Player or Bot on the root.
void BuildCharacterParts(Character& self, const SnowbrawlContent& c, const Vec4& labelColor) {
    pf::GameObject* root = self.Owner();
    // The root is what walking moves and turns. Body and ball hang from the Model child, so they
    // turn together with it, while the shield and the name hang from the root and ignore a turn of
    // the model alone.
    self.charPivot = root->GetTransform();
    self.moveSpeed = c.moveSpeed;
    self.rotSpeed = c.rotSpeed;
    self.duration = c.knockbackDuration;
    auto* body = root->AddComponent<pf::Rigidbody>();
    // Position is set by code, so contacts and gravity must not move the body.
    body->SetKinematic(true);
    body->SetUseGravity(false);

    pf::GameObject* model = pf::GameObject::Create("Model", root->GetTransform());
    self.charTf = model->GetTransform();
    pf::GameObject* humanObj = pf::GameObject::Create("HumanHolder", self.charTf);
    humanObj->SetLayer(L::kCharacter);
    humanObj->GetTransform()->SetLocalPosition(Vec3(0.f, 0.f, -0.9f));
    auto* bodyTrigger = humanObj->AddComponent<pf::CapsuleCollider>(kBodyRadius, kBodyHeight);
    // The capsule is centred on its origin, so lifting it by half its height puts the feet on the
    // ground.
    bodyTrigger->SetCenter(Vec3(0.f, kBodyHeight / 2.f, 0.f));
    bodyTrigger->SetTrigger(true);
    auto* human = humanObj->AddComponent<HumanHolder>();
    human->myCharacter = &self;
    self.humanHolder = human;
    self.humanHolderTf = humanObj->GetTransform();

    pf::GameObject* pivot = pf::GameObject::Create("BallPivot", self.charTf);
    // The ball's offset of 0.5 cancels this −0.5, so the ball is centred on the character's
    // origin. With a radius of 0.5 it reaches back to z −0.5, just where the body, 0.4 around
    // −0.9, begins.
    pivot->GetTransform()->SetLocalPosition(Vec3(0.f, 0.f, -0.5f));
    self.ballPivot = pivot->GetTransform();
    // The held ball sits with its back at the pivot, clear of its owner's body.
    pf::GameObject* ballObj = pf::GameObject::Create("BallHolder", self.ballPivot);
    ballObj->SetLayer(L::kCharacter);
    ballObj->GetTransform()->SetLocalPosition(Vec3(0.f, 0.5f, 0.5f));
    auto* ballTrigger = ballObj->AddComponent<pf::SphereCollider>(0.5f);
    ballTrigger->SetTrigger(true);
    auto* holder = ballObj->AddComponent<BallHolder>();
    holder->myCharacter = &self;
    holder->sphereCollider = ballTrigger;
    // The template carries the snowball speed with it, so the holder needs no access to the
    // content.
    holder->snowBallTemplate = SnowBallTemplate(c);
    self.ballHolder = holder;

    // Only a picture: it has no collider, and SnowBall asks the character itself about protection.
    // At 2.6 across it spans z −1.9 to 0.7, around both body and ball.
    pf::GameObject* shield = Solid("Protection", root->GetTransform(), pf::Mesh::Sphere(0.5f, 24, 12), c.shieldColor,
                                   Vec3(0.f, 0.9f, -0.6f), Vec3(2.6f), false);
    self.protectionObj = shield;

    pf::GameObject* label = pf::GameObject::Create("Name", root->GetTransform());
    // Above the body, which stands 0.9 behind the root, and not above the ball.
    label->GetTransform()->SetLocalPosition(Vec3(0.f, 2.7f, -0.9f));
    auto* text = label->AddComponent<pf::WorldText>();
    text->size = 0.55f;
    text->color = labelColor;
    label->AddComponent<LookAtCamera>();
    self.nameTmp = text;
}

}  // namespace

Player* BuildPlayerCharacter(const SnowbrawlContent& c) {
    pf::BuildScope scope;
    pf::GameObject* root = pf::GameObject::Create("Player");
    auto* player = root->AddComponent<Player>();
    BuildCharacterParts(*player, c, Vec4(1.f, 0.88f, 0.2f, 1.f));
    // This is a mask of layers for the cast, unlike the layer number that SetLayer takes.
    player->borderLm = L::kBorderMask;
    player->SetName("You");
    root->GetTransform()->SetPosition(Vec3(c.playerStart.x, 0.f, c.playerStart.y));
    return player;
}

Bot* BuildBotCharacter(const SnowbrawlContent& c, int index) {
    pf::BuildScope scope;
    pf::GameObject* root = pf::GameObject::Create("Bot" + std::to_string(index));
    auto* bot = root->AddComponent<Bot>();
    // A bot beyond the end of the colour list is white: with five colours, index 5 is the first
    // one. The name and the ring on the ground use the same colour.
    const Vec4 color = index < int(c.botColors.size()) ? c.botColors[size_t(index)] : Vec4(1.f);
    bot->color = color;
    BuildCharacterParts(*bot, c, color);
    bot->idleState.durationMin = c.idleDurationMin;
    bot->idleState.durationMax = c.idleDurationMax;
    bot->attackState.durationMin = c.attackDurationMin;
    bot->attackState.durationMax = c.attackDurationMax;
    bot->patrolState.forwardDis = c.forwardDis;
    bot->patrolState.halfBoxSize = c.halfBoxSize;
    // The patrol state gets separate masks, so it can look for snow and for characters
    // independently.
    bot->patrolState.snowLm = L::kSnowMask;
    bot->patrolState.charLm = L::kCharacterMask;

    pf::GameObject* eye = pf::GameObject::Create("RaycastPoint", root->GetTransform());
    eye->GetTransform()->SetLocalPosition(Vec3(0.f, 0.6f, 0.f));
    bot->raycastPoint = eye->GetTransform();
    pf::GameObject* money = Solid("Money", root->GetTransform(), pf::Mesh::Cylinder(0.35f, 0.08f), Vec4(1.f, 0.8f, 0.16f, 1.f),
                                  Vec3(0.f, 3.4f, -0.9f));
    bot->moneyTf = money->GetTransform();
    pf::GameObject* indicator = pf::GameObject::Create("Indicator", root->GetTransform());
    // Just above the ground, so the flat ring does not flicker against the floor.
    indicator->GetTransform()->SetLocalPosition(Vec3(0.f, 0.03f, -0.6f));
    Solid("Ring", indicator->GetTransform(), pf::Mesh::Ring(0.95f, 1.15f, 40), color, Vec3(0.f), Vec3(1.f), false);
    indicator->SetActive(false);
    bot->indicatorObj = indicator;

    // The zone has no parent. It is tied to the bot only by the pointers below, so moving or
    // destroying the bot does not carry it along.
    pf::GameObject* defense = pf::GameObject::Create("Defense" + std::to_string(index));
    defense->SetLayer(L::kDefense);
    auto* zone = defense->AddComponent<pf::SphereCollider>(c.defenseRadius);
    zone->SetTrigger(true);
    auto* guard = defense->AddComponent<BotDefenseSystem>();
    guard->bot = bot;
    guard->humanHolder = bot->humanHolderTf;
    guard->defenseSuccessPercent = c.defenseSuccessPercent;
    return bot;
}

void BuildSnowbrawlArena(const SnowbrawlContent& c) {
    BuildSkyAndLight(c);
    BuildGround(c);
    pf::GameObject::Create("InputHandler")->AddComponent<InputHandler>();

    auto* spawner = pf::GameObject::Create("SnowSpawner")->AddComponent<SnowSpawner>();
    spawner->groundWidth = c.groundWidth;
    spawner->groundHeight = c.groundHeight;
    spawner->snowDistance = c.snowDistance;
    spawner->snowTemplate = SnowTemplate(c);

    Player* player = BuildPlayerCharacter(c);
    auto* game = pf::GameObject::Create("GameManagerSnowbrawl")->AddComponent<GameManagerSnowbrawl>();
    game->player = player;
    game->names = c.names;
    for (size_t i = 0; i < c.spawnPoints.size(); ++i) {
        // Bot and spawn point are added in the same pass, so equal indices in the two lists belong
        // together. The bot only gets its rotation here, not the position of its point.
        game->bots.push_back(BuildBotCharacter(c, int(i)));
        pf::GameObject* spawn = pf::GameObject::Create("SpawnPoint" + std::to_string(i));
        spawn->GetTransform()->SetPosition(Vec3(c.spawnPoints[i].x, 0.f, c.spawnPoints[i].y));
        game->spawnPoints.push_back(spawn->GetTransform());
        // Bots start facing the middle.
        game->bots.back()->charPivot->SetRotation(pf::LookRotation(Vec3(-c.spawnPoints[i].x, 0.f, -c.spawnPoints[i].y)));
    }
    pf::GameObject::Create("LevelManagerSnowbrawl")->AddComponent<LevelManagerSnowbrawl>();

    // Cameras: the world camera driven by the brain, the home and match virtual cameras, the
    // target the match camera follows, and the model camera of the screens.
    pf::GameObject* camObject = pf::GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<pf::Camera>();
    // Everything except the screen models. The model camera below has the opposite mask, so no
    // layer is drawn by both.
    cam->cullingMask = ~(1u << kScreenModelLayer);
    cam->farClip = 200.f;
    auto* brain = camObject->AddComponent<pf::CameraBrain>();
    brain->camera = cam;
    brain->blendSeconds = c.blendSeconds;

    pf::GameObject* targetObject = pf::GameObject::Create("CameraTarget");
    auto* target = targetObject->AddComponent<CameraTarget>();
    target->playerPivot = player->charPivot;
    // Starts at the player's x but on the middle line of the arena, so the match camera does not
    // begin at the player's depth.
    targetObject->GetTransform()->SetPosition(Vec3(player->charPivot->Position().x, 0.f, 0.f));

    pf::GameObject* homeObject = pf::GameObject::Create("HomeVC");
    homeObject->GetTransform()->SetPositionAndRotation(c.homeCamera.position, pf::EulerToQuat(c.homeCamera.euler));
    auto* home = homeObject->AddComponent<pf::VirtualCamera>();
    // Above the match camera's 10, so the scene opens on the home view.
    home->priority = 20;
    home->fieldOfView = c.homeCamera.fieldOfView;
    pf::GameObject* followObject = pf::GameObject::Create("FollowVC");
    followObject->GetTransform()->SetRotation(pf::EulerToQuat(c.followCamera.euler));
    auto* follow = followObject->AddComponent<pf::VirtualCamera>();
    follow->priority = 10;
    follow->follow = targetObject->GetTransform();
    // Here the content's position is an offset from the followed target, whereas the home camera's
    // is a place in the world.
    follow->followOffset = c.followCamera.position;
    follow->damping = c.followCamera.damping;
    follow->fieldOfView = c.followCamera.fieldOfView;
    follow->noiseFrequency = c.noiseFrequency;
    // Called once target and offset are set, so the camera starts at its place instead of drifting
    // there under damping.
    follow->Snap();

    pf::GameObject* modelObject = pf::GameObject::Create("Model Camera");
    auto* modelCam = modelObject->AddComponent<pf::Camera>();
    modelCam->overlay = true;
    // Keeps the picture already drawn and clears only depth, so a screen's model appears in front
    // of the arena and is not cut by it.
    modelCam->clear = pf::CameraClear::DepthOnly;
    modelCam->cullingMask = 1u << kScreenModelLayer;
    modelCam->depth = kModelCameraDepth;
    // Off at the start, so no second camera draws until it is switched on.
    modelCam->enabled = false;

    auto* manager = camObject->AddComponent<ArenaCameraManager>();
    manager->homeVC = home;
    manager->followVC = follow;
    manager->brain = brain;
    manager->mainCam = cam;
    manager->modelCam = modelCam;
    // Comes last, when both virtual cameras are complete, and with a zero time step, so the main
    // camera has its pose before time starts to run.
    brain->Refresh(0.f);
}
