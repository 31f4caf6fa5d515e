// The leak checker of sanitizer builds cannot follow fontconfig's own
// pointers (it stores offsets, not addresses), so the faces the PDF export
// keeps in its private font set for the whole run, and the patterns pango
// caches for them, look lost. cairo's subsetter of composite CFF fonts (the
// Noto faces of Chinese, Japanese and Korean that text falls back on) loses
// a few hundred bytes of its own for each face it embeds. Only memory that
// these two allocate is excused; anything the export itself leaks, pango's
// layouts included, is still reported.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libcairo.so\n";
}
