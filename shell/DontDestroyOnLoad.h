#pragma once
// Keeps its object alive across scene loads; for service objects that do not keep themselves.
#include "platform/core/Component.h"

class DontDestroyOnLoad : public pf::Behaviour {
protected:
    void OnCreate() override;
};
