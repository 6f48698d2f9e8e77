#pragma once
// Links the shell and the runner to the ad facade and the analytics wrapper: fills the queries
// and calls of GameHooks and RunnerLinks that this layer answers (remote flags, the boot's wait
// for mediation, the loading and run events, the app-open cancel at run start).
void InstallMonetizationHooks();
