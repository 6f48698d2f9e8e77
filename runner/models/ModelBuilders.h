#pragma once
// Fills the configuration's model builder slots (balls, trails, riders and their shop previews)
// with the builders of this folder. The scenes call it once after reading the configuration.
class GameConfigSO;

void InstallModelBuilders(GameConfigSO& config);
