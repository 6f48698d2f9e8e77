/*
 * Recycles effects by type: Pop takes an idle one from the type's stack or has Create build a copy
 * of its template, then spawns it and records it in activeItem. Push goes the other way,
 * despawning the effect and moving it from activeItem to its stack. Both containers can hold
 * effects destroyed in the meantime, so Usable filters them wherever they are counted, handed out
 * or kept as active. Create reads the templates through EffectDatas, which OnCreate sets.
 */
#include "shell/EffectPool.h"

#include "data/AssetHolder.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

#include <algorithm>
#include <string>

namespace {

// An effect already marked for destruction, or whose owner is, counts as gone. The reference is
// tested first because the other two tests go through it.
bool Usable(const pf::Ref<Effect>& e) { return e.Get() && !e->IsDestroyPending() && !e->Owner()->IsDestroyPending(); }

std::string Describe(EffectType type) {
    return std::string(ToString(type)) + " (" + std::to_string(int(type)) + ")";
}

}  // namespace

void EffectPool::OnCreate() {
    SingleTons::OnCreate();
    if (!IsRegistered()) return;  // a duplicate on its way out
    if (const AssetHolder* holder = AssetHolder::Ins(); holder && holder->effectListSO)
        EffectDatas = &holder->effectListSO->effectDatas;
    else
        pf::Log::Error("EffectPool: the AssetHolder with the effect list must be registered first");
}

void EffectPool::OnStart() { Init(); }

void EffectPool::Init() {
    // Pop may run before OnStart, so either can be the first caller; the flag makes later calls do
    // nothing.
    if (isInit) return;
    if (EffectDatas)
        for (const EffectData& entry : *EffectDatas) itemPool[entry.type];
    isInit = true;
}

int EffectPool::IdleCount(EffectType type) const {
    const auto it = itemPool.find(type);
    if (it == itemPool.end()) return 0;
    return int(std::count_if(it->second.begin(), it->second.end(), Usable));
}

Effect* EffectPool::Pop(EffectType type, const pf::Vec3& position, const pf::Quat& rotation) {
    Init();
    DropDestroyed();
    Effect* effect = nullptr;
    if (auto it = itemPool.find(type); it != itemPool.end()) {
        std::vector<pf::Ref<Effect>>& stack = it->second;
        // Dead entries are thrown away on the way down: with A below a destroyed B, B is dropped,
        // A is handed out and the stack ends empty.
        while (!stack.empty() && !effect) {
            if (Usable(stack.back())) effect = stack.back().Get();
            stack.pop_back();
        }
    }
    if (effect) {
        // Placed before it shows, so its first particles leave from here and not from its last spot.
        effect->transform->SetPositionAndRotation(position, rotation);
    } else {
        effect = Create(type, position, rotation);
        if (!effect) return nullptr;
    }
    effect->Spawn(*this);
    if (std::find(activeItem.begin(), activeItem.end(), pf::Ref<Effect>(effect)) == activeItem.end())
        activeItem.push_back(effect);
    return effect;
}

Effect* EffectPool::Create(EffectType type, const pf::Vec3& position, const pf::Quat& rotation) {
    const int index = int(type);
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (!EffectDatas || index < 0 || size_t(index) >= EffectDatas->size()) {
        pf::Log::Error("configuration error: effectDatas has no entry " + Describe(type));
        return nullptr;
    }
    const EffectData& entry = (*EffectDatas)[size_t(index)];
    // The entry is picked by position alone, so a list out of order would otherwise yield another
    // type's effect.
    if (entry.type != type) {
        pf::Log::Error("configuration error: effectDatas[" + std::to_string(index) + "] is " + Describe(entry.type) +
                       ", expected " + Describe(type));
        return nullptr;
    }
    if (!entry.Object) {
        pf::Log::Error("configuration error: effectDatas[" + std::to_string(index) + "] has no template");
        return nullptr;
    }
    pf::GameObject* root = pf::Instantiate(entry.Object, position, rotation);
    if (!root) return nullptr;
    Effect* effect = root->GetComponent<Effect>();
    if (!effect) {
        pf::Log::Error("configuration error: the template of " + Describe(type) + " has no Effect on its root");
        // Keeps the unusable copy from staying in the scene; effect is null here, so the caller
        // gets null.
        pf::Destroy(root);
    }
    return effect;
}

void EffectPool::Push(EffectType type, Effect* effect) {
    if (!effect) return;
    effect->Despawn();
    const pf::Ref<Effect> ref(effect);
    activeItem.erase(std::remove(activeItem.begin(), activeItem.end(), ref), activeItem.end());
    if (effect->isDestroyOnPush) return;  // its scheduled destruction ends it; pooling it would hand out a doomed copy
    std::vector<pf::Ref<Effect>>& stack = itemPool[type];
    // A repeated push would otherwise stack the effect twice and let two Pops hand out the same
    // one.
    if (std::find(stack.begin(), stack.end(), ref) == stack.end()) stack.push_back(ref);
}

// isDestroyOnPush effects leave the active list once their scheduled destruction has run.
void EffectPool::DropDestroyed() {
    activeItem.erase(std::remove_if(activeItem.begin(), activeItem.end(),
                                    [](const pf::Ref<Effect>& e) { return !Usable(e); }),
                     activeItem.end());
}
