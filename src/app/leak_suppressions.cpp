// Built into the game only with the sanitizers. glibc's strerror_l, asked for a locale's
// messages, builds that locale's list of catalogue names once and keeps it in a cache that
// freelocale() does not reach: LeakSanitizer reports it at exit, though it is glibc's own and
// made once a run. Said quietly, so that what the game writes to standard error stays its own.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_options();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:__argz_add_sep\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
