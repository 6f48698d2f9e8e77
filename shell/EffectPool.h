#pragma once
// Scene singleton handing out pooled effects by EffectType. Each type keeps a stack of idle
// effects (the most recently returned first); a type's first uses create copies of its template,
// later ones reuse them, so frequent events allocate nothing once warm. Needs the AssetHolder
// registered first: it copies the effect list when created.
#include "data/AssetRecords.h"
#include "shell/Effect.h"
#include "base/SingleTons.h"

#include <unordered_map>
#include <vector>

class EffectPool : public SingleTons<EffectPool> {
public:
    // The template entries, entry i being EffectType i.
    const std::vector<EffectData>* EffectDatas = nullptr;
    std::unordered_map<EffectType, std::vector<pf::Ref<Effect>>> itemPool;  // idle, top = back
    std::vector<pf::Ref<Effect>> activeItem;
    bool isInit = false;

    // An effect of that type at that pose, spawned and recorded as active; null when the type has
    // no usable template (logged).
    Effect* Pop(EffectType type, const pf::Vec3& position, const pf::Quat& rotation);
    // Despawns the effect and puts it on the type's stack, once however often it is pushed.
    void Push(EffectType type, Effect* effect);

    // Builds the empty stacks (the first frame does it; Pop does it earlier when needed).
    void Init();
    int IdleCount(EffectType type) const;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Effect* Create(EffectType type, const pf::Vec3& position, const pf::Quat& rotation);
    void DropDestroyed();
};
