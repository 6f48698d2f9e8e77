/*
 * Lays out one of two level endings under its own transform and runs their effects while the
 * player state plays them. A generate call comes first: it turns this object from the map's start
 * point towards its end point, places road pieces, and then checkpoints or a chest, at local steps
 * along z, and records the world positions the carrier will travel to. The kick-ball layout also
 * stores the road length that creature spawning reads, so creatures must be spawned after it and
 * activated after that. Templates come from the shared configuration, and the current instance is
 * kept in a file-level reference.
 */
#include "endings/NewEnding.h"

#include "base/Timer.h"
#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/GameConfigSO.h"
#include "data/GameData.h"
#include "endings/BreakBlockBuilder.h"
#include "endings/Checkpoint.h"
#include "endings/ChestEnd.h"
#include "endings/JumpPadNewEnd2.h"
#include "endings/PoorCreature.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "runner/PlayerBalls.h"
#include "runner/PlayerCon.h"

#include <cmath>

namespace {

pf::Ref<NewEnding> g_instance;

// Null when there is no asset holder. The generators then place no pieces, yet still work out the
// end or landing position, so the carrier has somewhere to go.
const GameConfigSO* Config() {
    const AssetHolder* assets = AssetHolder::Ins();
    return assets ? assets->gameConfigSO : nullptr;
}

}  // namespace

NewEnding* NewEnding::Instance() { return g_instance.Get(); }

void NewEnding::OnCreate() {
    if (NewEnding* other = g_instance.Get(); other && other != this)
        pf::Log::Error("Error: There are 2 singleton instances of NewEnding");
    // The newest instance takes over even after the error is logged, so Instance() gives the one
    // created last.
    g_instance = this;
    cachedTransform = GetTransform();
}

void NewEnding::OnDestroy() {
    // Only the registered instance clears the reference. An instance that has been replaced must
    // not unregister its successor when it is destroyed.
    if (g_instance.Get() == this) g_instance.Reset();
}

// For 40 balls this is ceil(40 × 2.5 × 0.25) + 2 = 27 pieces, the last at z = 4 × 26 = 104. The
// last checkpoint also stands at 4 + 2.5 × 40 = 104, so the road reaches it. The result is at
// least 2 even for no balls. The literals 2.5 and 0.25 mirror kCheckpointStep and 1 /
// kSmallRoadStep, so change them together.
int NewEnding::SmallRoadCount(int amount) { return int(std::ceil(float(amount) * 2.5f * 0.25f)) + 2; }

void NewEnding::Place(pf::Transform* start, pf::Transform* end) {
    pf::Vec3 forward = end->Position() - start->Position();
    // Two points at the same place give no direction, and normalizing a zero vector would give
    // NaN, so the start point's own forward is used.
    if (glm::length(forward) < 1e-4f) forward = start->Forward();
    cachedTransform->SetPositionAndRotation(start->Position(), pf::LookRotation(glm::normalize(forward)));
}

void NewEnding::GenerateEndingEnemyBall(int amount, pf::Transform* start, pf::Transform* end) {
    if (!start || !end) {
        pf::Log::Error("NewEnding: the map has no ending points");
        return;
    }
    if (end1) end1->SetActive(true);
    Place(start, end);
    const GameConfigSO* config = Config();
    pf::Transform* roadParent = end1 ? end1->GetTransform() : cachedTransform;
    const int pieces = SmallRoadCount(amount);
    for (int k = 0; k < pieces; ++k)
        if (config && config->smallRoadTemplate)
            if (pf::GameObject* piece = pf::Instantiate(config->smallRoadTemplate, roadParent)) {
                piece->GetTransform()->SetLocalPosition({0.f, 0.f, kSmallRoadStep * float(k)});
                built_.emplace_back(piece);
            }
    const float lastZ = kSmallRoadStep * float(pieces - 1);
    if (enemyBallEndPoint) {
        // The end point is moved twice: first to 2 units past the last piece to read the world
        // position where the carrier stops, then to 3 units past it, where it stays and where the
        // wall builder puts its end platform. Reading EndPosition after the second move would
        // shift the stop by a unit.
        enemyBallEndPoint->SetLocalPosition({0.f, 0.f, lastZ + 2.f});
        EndPosition = enemyBallEndPoint->Position();
        enemyBallEndPoint->SetLocalPosition({0.f, 0.f, lastZ + 3.f});
        if (BreakBlockBuilder* builder = BreakBlockBuilder::Ins()) builder->SetEndPlatformPosition(enemyBallEndPoint->Position());
    } else {
        EndPosition = cachedTransform->TransformPoint({0.f, 0.f, lastZ + 2.f});
    }
    for (int order = 0; order < amount; ++order) {
        if (!config || !config->checkPointTemplate) break;
        pf::GameObject* go = pf::Instantiate(config->checkPointTemplate, cachedTransform);
        Checkpoint* checkpoint = go ? go->GetComponent<Checkpoint>() : nullptr;
        if (!checkpoint) continue;
        built_.emplace_back(go);
        // order + 1 puts the first ball one step past the start: 4 + 2.5 = 6.5, then 9, 11.5 and
        // so on.
        checkpoint->SetLocalPosition({0.f, -0.5f, kCheckpointStart + kCheckpointStep * float(order + 1)});
        checkpoint->OnSpawn(order, pf::Vec4(1.f), pf::Vec4(1.f));
    }
}

void NewEnding::GenerateEndingKickBall(float distance, int roadLength, pf::Transform* start, pf::Transform* end,
                                       pf::Transform* lastRoadPoint) {
    if (!start || !end) {
        pf::Log::Error("NewEnding: the map has no ending points");
        return;
    }
    if (end1) end1->SetActive(false);
    if (cameraRederChestObj) cameraRederChestObj->SetActive(true);
    KillPoorCreatureMoney = 0;
    length = roadLength;
    if (bestDistanceTransform) bestDistanceTransform->Owner()->SetActive(false);

    pf::Vec3 dir = end->Position() - start->Position();
    dir = glm::length(dir) < 1e-4f ? start->Forward() : glm::normalize(dir);
    // Both of the map's points are moved, by the same offset, so the direction stays the same
    // while the ending starts `distance` further on. The change stays on the map's transforms: a
    // second call with the same points would add the distance again.
    start->SetPosition(start->Position() + distance * dir);
    end->SetPosition(end->Position() + distance * dir);
    Place(start, end);

    const GameConfigSO* config = Config();
    EndPath.clear();
    for (int i = 0; i < length; ++i) {
        if (!config || !config->roadTemplate) break;
        pf::GameObject* piece = pf::Instantiate(config->roadTemplate, cachedTransform);
        if (!piece) continue;
        built_.emplace_back(piece);
        pf::Transform* t = piece->GetTransform();
        t->SetLocalPosition({0.f, 0.f, kRoadStep * float(i)});
        if (i == 0) {
            // Landing is 3 units into the first piece. It is also the first point of the path,
            // ahead of the chest's own points.
            LandPosition = t->Position() + kLandAhead * t->Forward();
            EndPath.push_back(LandPosition);
        }
    }
    // Without a first road piece the landing point is taken from this object's transform, so the
    // path has at least one point.
    if (EndPath.empty()) {
        LandPosition = cachedTransform->Position() + kLandAhead * cachedTransform->Forward();
        EndPath.push_back(LandPosition);
    }
    if (config && config->chestTemplate)
        if (pf::GameObject* go = pf::Instantiate(config->chestTemplate, cachedTransform)) {
            built_.emplace_back(go);
            chest = go->GetComponent<ChestEnd>();
            if (chest) {
                // The chest stands one step past the last piece: for 10 pieces, at z = 80, with
                // the last piece at 72. Its Path is copied after OnSpawn has been called.
                chest->OnSpawn({0.f, 0.f, kRoadStep * float(length)});
                EndPath.insert(EndPath.end(), chest->Path.begin(), chest->Path.end());
            }
        }
    // The camera is placed from the chest's transform, so this has to follow the chest's OnSpawn.
    AimChestCam();
    if (lastRoadPoint) {
        // Gate and pad stand one unit behind the last road point, turned the same way. The pad's
        // local x is then zeroed to centre it on its parent.
        const pf::Vec3 behind = lastRoadPoint->Position() - lastRoadPoint->Forward();
        for (pf::Transform* t : {shootBallGateTransform, jumpPadTransform}) {
            if (!t) continue;
            t->Owner()->SetActive(true);
            t->SetPositionAndRotation(behind, lastRoadPoint->Rotation());
        }
        if (jumpPadTransform) {
            pf::Vec3 p = jumpPadTransform->LocalPosition();
            p.x = 0.f;
            jumpPadTransform->SetLocalPosition(p);
        }
    }
}

void NewEnding::AimChestCam() {
    if (!cameraRederChestObj || !chest) return;
    const pf::Transform* c = chest->GetTransform();
    const pf::Vec3 eye = c->TransformPoint(kChestCamOffset);
    const pf::Vec3 at = c->TransformPoint(kChestCamLookAt);
    cameraRederChestObj->GetTransform()->SetPositionAndRotation(eye, pf::LookRotation(glm::normalize(at - eye)));
}

void NewEnding::SpawnCreature() {
    const GameConfigSO* config = Config();
    if (!config || !config->creatureTemplate) return;
    GameData* data = DataManager::LiveRecord();
    const pf::Vec3 lanes[] = {pf::Vec3(0.f), pf::Vec3(-1.f, 0.f, 0.f), pf::Vec3(1.f, 0.f, 0.f)};
    const auto spawn = [&](const pf::Vec3& local) {
        pf::GameObject* go = pf::Instantiate(config->creatureTemplate, cachedTransform);
        PoorCreature* creature = go ? go->GetComponent<PoorCreature>() : nullptr;
        if (!creature) return;
        built_.emplace_back(go);
        creature->SetLocalPosition(local);
        creature->OnSpawn();
        poorCreatureList.push_back(creature);
    };
    // Positions 0 .. length − 8: a road of seven pieces or fewer has none.
    for (int i = 0; i < length - kCreatureFreeRoads; ++i) {
        // For length 10 there are three rows, at z = 24, 32 and 40, well short of the chest at 80.
        const pf::Vec3 ahead(0.f, 0.f, kRoadStep * float(i) + kCreatureStart);
        // The tutorial fills all three lanes of the first row, so a creature stands in the ball's
        // way whichever lane it takes. Clearing the flag makes this happen once per record.
        if (i == 0 && data && data->isKillCatTutorial) {
            for (const pf::Vec3& lane : lanes) spawn(ahead + lane);
            data->isKillCatTutorial = false;
            continue;
        }
        spawn(ahead + lanes[pf::Random::Range(0, 3)]);
    }
}

void NewEnding::ActivateCreature() {
    for (PoorCreature* creature : poorCreatureList)
        if (creature) creature->Activate();
}

void NewEnding::PlayFirework() {
    for (pf::ParticleSystem* p : fireworks)
        if (p) p->Play();
    // They burst in cycles; nothing burns on behind the end screen.
    Timer::Schedule(this, kFireworkSeconds, [this] {
        for (pf::ParticleSystem* p : fireworks)
            if (p) p->Stop();
    });
}

void NewEnding::OpenChest() {
    if (chest) chest->Open();
}

void NewEnding::TurnOffChestCam() {
    if (cameraRederChestObj) cameraRederChestObj->SetActive(false);
}

void NewEnding::SetBestDistancePosition(const pf::Vec3& position) {
    if (!bestDistanceTransform) return;
    bestDistanceTransform->Owner()->SetActive(true);
    bestDistanceTransform->SetPosition(position);
}

void NewEnding::TriggerPad() {
    if (jumpPad) jumpPad->OnJump();
}

void NewEnding::UpdatePlayerScore() {
    if (const PlayerCon* player = PlayerCon::Ins(); player && player->playerBall) player->playerBall->UpdateScore(kUpdateScore);
}
