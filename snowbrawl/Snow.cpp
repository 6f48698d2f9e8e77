/*
 * A pile is taken on contact, hidden, then grown back, and isSpawned stays false from the pickup
 * until the growth ends, 5.5 s in all. Only the visible child is switched off; this object stays
 * active.
 */
#include "snowbrawl/Snow.h"

#include "base/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "shell/AudioManager.h"
#include "snowbrawl/ICharacterPart.h"
#include "snowbrawl/LevelManagerSnowbrawl.h"

void Snow::OnTriggerEnter(pf::Collider* other) {
    const LevelManagerSnowbrawl* level = LevelManagerSnowbrawl::Instance.Get();
    if (!level || !level->IsPlaying() || !isSpawned) return;
    ICharacterPart* part = CharacterPartOf(other);
    if (!part || !part->IsCanCollect()) return;
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySound(SoundType::CollectOrb);
    part->CollectSnow();
    isSpawned = false;
    if (orbBlueTf) orbBlueTf->Owner()->SetActive(false);
    const pf::Ref<Snow> self(this);
    Timer::Schedule(this, kRespawnDelay, [self] {
        if (Snow* snow = self.Get()) snow->Respawn();
    });
}

void Snow::Respawn() {
    // With no visible pile there is no tween whose end could set the flag, so the pile is ready at
    // once.
    if (!orbBlueTf) {
        isSpawned = true;
        return;
    }
    orbBlueTf->Owner()->SetActive(true);
    orbBlueTf->SetLocalScale(pf::Vec3(0.f));
    const pf::Ref<Snow> self(this);
    pf::Tween::Scale(orbBlueTf, kFullScale, kGrowSeconds).OnComplete([self] {
        if (Snow* snow = self.Get()) snow->isSpawned = true;
    });
}
