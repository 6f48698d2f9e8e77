/*
 * Both public spawn methods pick an item id and pass it to SpawnHuman, which builds the model
 * under this holder and hands its Human to the character. From then on OnUpdate scales the
 * animation with the character's speed. A rider change has to call RemoveHuman first, because
 * SpawnHuman leaves an earlier model in place.
 */
#include "snowbrawl/HumanHolder.h"

#include "data/AssetHolder.h"
#include "data/DataManager.h"
#include "data/GameConfigSO.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "runner/AnimatorCalls.h"
#include "runner/Human.h"
#include "snowbrawl/Character.h"

#include <algorithm>

void HumanHolder::OnCreate() {
    if (!tf) tf = GetTransform();
}

void HumanHolder::CollectSnow() {
    if (myCharacter) myCharacter->CollectSnow();
}

bool HumanHolder::IsCanCollect() { return myCharacter && !myCharacter->IsFall(); }

void HumanHolder::SpawnHuman(int itemId) {
    HumanId = itemId;
    const AssetHolder* holder = AssetHolder::Ins();
    const GameConfigSO* config = holder ? holder->gameConfigSO : nullptr;
    pf::GameObject* model = config ? pf::Instantiate(config->AlphabetTemplate(ItemId(itemId)), tf) : nullptr;
    if (!model) return;
    model->GetTransform()->SetLocalPosition(pf::Vec3(0.f));
    model->GetTransform()->SetLocalRotation(pf::Quat(1.f, 0.f, 0.f, 0.f));
    model->GetTransform()->SetLocalScale(pf::Vec3(kModelScale));
    Human* human = model->GetComponent<Human>();
    if (!human) human = model->AddComponent<Human>();
    humanAnimator = AnimatorCalls::Find(model);
    AnimatorCalls::SetSpeed(humanAnimator, 1.f);
    moveSpeed = 0.f;  // the next update sets the speed for the new model
    if (myCharacter) myCharacter->human = human;
}

void HumanHolder::SpawnHumanPlayer() {
    const DataManager* data = DataManager::Ins();
    SpawnHuman(int(data ? data->gameData.curAplhabet : ItemId::A));
}

void HumanHolder::SpawnHumanBot(std::mt19937& random) {
    const AssetHolder* holder = AssetHolder::Ins();
    const int count = holder && holder->gameConfigSO ? int(holder->gameConfigSO->alphabetList.size()) : 1;
    // The distribution includes both ends, so five riders give 0 to 4. The max keeps the range
    // valid for an empty list, which yields 0.
    SpawnHuman(std::uniform_int_distribution<int>(0, std::max(count, 1) - 1)(random));
}

void HumanHolder::RemoveHuman() {
    if (myCharacter && myCharacter->human) {
        pf::Destroy(myCharacter->human->Owner());
        myCharacter->human = nullptr;
    }
    // The animator belongs to the destroyed model, so OnUpdate must not find it here.
    humanAnimator = nullptr;
}

void HumanHolder::OnUpdate() {
    if (!myCharacter) return;
    const float speed = myCharacter->MoveSpeed();
    // The animator is written only when the speed changed; a base speed of 4 and a current speed
    // of 3 play it at 0.75.
    if (speed == moveSpeed) return;
    moveSpeed = speed;
    if (humanAnimator && myCharacter->MoveSpeedBase() > 0.f) humanAnimator->speed = speed / myCharacter->MoveSpeedBase();
}
