#pragma once
// A jump pad across the road: the first touch makes the ball (and then the rider) jump. Its label
// fades in as the ball comes near. The jump's values come from the pad's map record.
#include "runner/LabelledPiece.h"

class JumpPad : public LabelledPiece {
public:
    float destHeight = 0.f;
    float jumpForce = 4.2f;
    float jumpTime = 1.2f;
    bool isTrigger = false;

    JumpPad();

protected:
    void ReadRecord(const MapObjectData& record) override;
    void OnTriggerEnter(pf::Collider* other) override;
};
