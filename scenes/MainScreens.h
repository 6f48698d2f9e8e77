#pragma once
namespace scenes {
// Every main-mode screen into the scenes' screen list, and the screens' links to the endings.
void AddMainScreens();
}  // namespace scenes
