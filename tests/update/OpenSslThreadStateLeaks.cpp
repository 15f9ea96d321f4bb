// The HTTPS tests run Qt's network thread, and OpenSSL keeps per-thread state (random generators,
// error queues) for it. When that thread ends while the process is already shutting down, OpenSSL's
// own clean-up has run and the state is never freed, so the leak checker reports a few hundred bytes
// now and then, from inside the library. Only what the library allocates is passed over; leaks of
// this program's own objects are still reported.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libcrypto.so\nleak:libssl.so\n";
}
