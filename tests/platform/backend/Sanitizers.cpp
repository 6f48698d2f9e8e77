// Sanitizer builds: the GL driver (Mesa, unloaded at exit) and D-Bus (opened by SDL) keep
// allocations for the life of the process, which the leak checker reports as leaks of ours.
// Leak checks of the renderer's own code run in test_render, which needs no display.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
