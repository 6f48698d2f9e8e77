/*
 * Making or destroying a UI component outdates the component lookups cached under the structure
 * version.
 */
#include "platform/ui/UiBehaviour.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace pf {
UiBehaviour::UiBehaviour() { BumpStructure(); }
UiBehaviour::~UiBehaviour() { BumpStructure(); }

// Searches on each call; also null without an owner.
RectTransform* UiBehaviour::Rect() const { return Owner() ? Owner()->GetComponent<RectTransform>() : nullptr; }


}  // namespace pf
