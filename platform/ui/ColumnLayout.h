#pragma once
// Children top to bottom (see LinearLayout).
#include "platform/ui/LinearLayout.h"

namespace pf {

class ColumnLayout final : public LinearLayout {
public:
    ColumnLayout() : LinearLayout(1) {}
};

}  // namespace pf
