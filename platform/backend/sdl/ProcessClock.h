#pragma once
// How long ago this process was started, for the start-up line of the window build. Read off
// the kernel's start time of the process, so the dynamic loading before main() counts too; the
// kernel keeps it in clock ticks (10 ms here).
namespace pf {

double SecondsSinceProcessStart();  // negative when the system does not tell

}  // namespace pf
