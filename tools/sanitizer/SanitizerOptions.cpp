// The sanitizers' settings for the programs of a sanitized build (ZEVRA_SANITIZE): the first finding
// ends the program with its stack, so the test that caused it fails rather than scrolling past.
// ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS in the environment still override them.

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
