// A tiny library that the module tests load by path.
extern "C" __attribute__((visibility("default"))) int TestModuleAnswer() { return 42; }
