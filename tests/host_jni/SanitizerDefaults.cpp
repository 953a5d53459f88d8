// Sanitizer settings this test program needs, built in so that it runs the same from ctest and
// by hand. Without sanitizers nothing calls these.

// The Java VM keeps its memory until the process ends and reaches much of it only from the Java
// heap, which LeakSanitizer does not scan: what it allocates is not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n"
           "leak:libjava.so\n";
}

// The VM takes SIGSEGV on purpose (implicit null checks, safepoint polls) and hands on the ones
// that are not its own, so AddressSanitizer must let it install its handler over its own.
extern "C" const char* __asan_default_options() {
    return "allow_user_segv_handler=1";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

// ThreadSanitizer sees the VM's memory accesses through the C library but not its own
// barriers and lock-free handshakes, so it reports races inside the VM that are none.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libjvm.so\n";
}
