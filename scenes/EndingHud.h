#pragma once
// Points the endings' HUD links at the main scene's gameplay HUD.
namespace scenes {
void LinkEndingsToHud();
}
