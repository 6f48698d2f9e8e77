#pragma once
// The persistent service objects as the boot scenes hold them: the analytics wrapper (it must
// exist on the boot screen's first frame) and the ad facade with its mediation wrapper and the
// app-open controller (and, when the settings ask for it, the region privacy notice). Each keeps
// itself across scene loads; a second copy removes itself.
void BuildAnalyticsService();
void BuildAdServices();
