#pragma once
// Children left to right (see LinearLayout).
#include "platform/ui/LinearLayout.h"

namespace pf {

class RowLayout final : public LinearLayout {
public:
    RowLayout() : LinearLayout(0) {}
};

}  // namespace pf
