// A library with no export marks and default visibility: on Linux it exports
// every function, and a DLL without dllexport exports everything too. The
// export check must reject it.
extern "C" int user_initialize_plus(void) { return 0; }
extern "C" void user_terminate_plus(void) {}
extern "C" int platform_extra_entry(int x) { return x + 1; }
