// Sanitizer defaults for the engine's test program, whatever environment runs it.
//
// Mesa's GL drivers use dynamic thread-local storage; LeakSanitizer's tracking of it (through
// __tls_get_addr) crashes the leak check at exit on this glibc ("Tracer caught signal 11" while
// processing DTLS) in processes that opened a GL context. Scanning static TLS and the stacks
// is unaffected.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
