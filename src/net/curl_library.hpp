#pragma once
// libcurl, loaded the first time a request is made. Most runs of the
// program reach neither an LLM service nor the update service, and libcurl with the libraries it
// needs (TLS, Kerberos, LDAP, SSH) adds a noticeable part to every start of
// the command-line tool when it is linked in.
#include <curl/curl.h>

#include "base/result.hpp"

namespace korvi::net {

// The libcurl functions the program calls.
struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
  CURLcode (*easy_perform)(CURL* handle);
  CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
  void (*easy_cleanup)(CURL* handle);
  const char* (*easy_strerror)(CURLcode code);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
  void (*free)(void* pointer);
  CURLU* (*url)();
  void (*url_cleanup)(CURLU* handle);
  CURLUcode (*url_set)(CURLU* handle, CURLUPart part, const char* content, unsigned int flags);
  CURLUcode (*url_get)(const CURLU* handle, CURLUPart part, char** content, unsigned int flags);
  const char* (*url_strerror)(CURLUcode code);
};

// The loaded library, initialised once; why it could not be loaded, when it
// could not (said once and kept).
Result<const CurlLibrary*> curl_library();

}  // namespace korvi::net
