#pragma once
// A count of switches: it moves whenever an object is switched on or off (SetActive) or a
// behaviour is enabled or disabled, so a system that looks at what is shown can tell cheaply
// that nothing was switched since it last looked.
#include <cstdint>

namespace pf {
namespace detail {
inline uint64_t g_activity = 0;
}  // namespace detail

inline uint64_t ActivityVersion() { return detail::g_activity; }
inline void BumpActivity() { ++detail::g_activity; }

}  // namespace pf
