/*
 * Opens libcurl at run time and fills a table of function pointers from it. The first call of
 * curl_library does the loading and the global initialisation; later calls get the same table, or
 * the same error text, from static storage.
 */
#include "net/curl_library.hpp"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace korvi::net {
namespace {

// The soname of the libcurl this program is built against.
constexpr const char* kLibrary = "libcurl.so.4";

struct Loaded {
  CurlLibrary functions{};
  std::string error;  // empty: loaded
};

// F is deduced from the table member, so the cast gives the symbol that member's type. Nothing
// compares the two: name and member must be paired correctly by the caller.
template <class F>
bool find(void* handle, const char* name, F& out, std::string& error) {
  void* symbol = ::dlsym(handle, name);
  if (!symbol) {
    error = std::string(kLibrary) + " has no " + name;
    return false;
  }
  out = reinterpret_cast<F>(symbol);
  return true;
}

Loaded load() {
  Loaded loaded;
  // RTLD_NOW resolves the library's undefined functions here, so a broken installation fails at
  // loading instead of in the middle of a request.
  void* handle = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    // dlerror may return null. The fallback keeps the text non-empty, which matters because an
    // empty error means loaded.
    loaded.error = why ? why : std::string("cannot load ") + kLibrary;
    return loaded;
  }
  CurlLibrary& f = loaded.functions;
  std::string& e = loaded.error;
  // The chain stops at the first missing function, so the error names that one and the pointers
  // after it stay null.
  const bool all = find(handle, "curl_global_init", f.global_init, e) &&
                   find(handle, "curl_easy_init", f.easy_init, e) &&
                   find(handle, "curl_easy_setopt", f.easy_setopt, e) &&
                   find(handle, "curl_easy_perform", f.easy_perform, e) &&
                   find(handle, "curl_easy_getinfo", f.easy_getinfo, e) &&
                   find(handle, "curl_easy_cleanup", f.easy_cleanup, e) &&
                   find(handle, "curl_easy_strerror", f.easy_strerror, e) &&
                   find(handle, "curl_slist_append", f.slist_append, e) &&
                   find(handle, "curl_slist_free_all", f.slist_free_all, e) &&
                   find(handle, "curl_free", f.free, e) && find(handle, "curl_url", f.url, e) &&
                   find(handle, "curl_url_cleanup", f.url_cleanup, e) &&
                   find(handle, "curl_url_set", f.url_set, e) &&
                   find(handle, "curl_url_get", f.url_get, e) &&
                   find(handle, "curl_url_strerror", f.url_strerror, e);
  // The library stays loaded for the rest of the run, like a linked one.
  if (all) f.global_init(CURL_GLOBAL_DEFAULT);
  return loaded;
}

}  // namespace

Result<const CurlLibrary*> curl_library() {
  static std::once_flag once;
  static Loaded loaded;
  // Threads that arrive during the first load wait for it to finish. A failed load is kept and not
  // tried again.
  std::call_once(once, [] { loaded = load(); });
  if (!loaded.error.empty()) return fail(loaded.error);
  return &loaded.functions;
}

}  // namespace korvi::net
