// The leak checker of sanitizer builds cannot follow fontconfig's own
// pointers (it stores offsets, not addresses), so the faces the PDF export
// keeps in its private font set for the whole run, and the patterns pango
// caches for them, look lost. Only memory that fontconfig allocates is
// excused; anything the export itself leaks is still reported.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
