/*
 * Keeps one shared counter that each construction and destruction raises; a cached lookup is stale
 * once its saved number differs. Rect() searches afresh on every call.
 */
#include "platform/ui/UiBehaviour.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace pf {
namespace {
uint64_t g_structure = 1;
}  // namespace

UiBehaviour::UiBehaviour() { BumpStructure(); }
UiBehaviour::~UiBehaviour() { BumpStructure(); }

RectTransform* UiBehaviour::Rect() const { return Owner() ? Owner()->GetComponent<RectTransform>() : nullptr; }

uint64_t UiBehaviour::StructureVersion() { return g_structure; }
void UiBehaviour::BumpStructure() { ++g_structure; }

}  // namespace pf
