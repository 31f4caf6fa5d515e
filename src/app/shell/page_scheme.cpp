/*
 * Answers the web view's requests for the page's own scheme from the embedded files. Registration
 * hands the application context to the request handler, which checks the address, loads the file
 * and passes bytes, status and media type to one function that builds the response. Refusals take
 * that same route, so they carry the same security headers as a served file.
 */
#include "app/shell/page_scheme.hpp"

#include <libsoup/soup.h>

#include <string>

#include "app/shell/own_origin.hpp"
#include "app/shell/page_assets.hpp"

namespace korvi::app {

namespace {

void add_headers(WebKitURISchemeResponse* response, const config::AppContext& ctx,
                 const std::string& mime) {
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // Given in the headers too: once headers are set, they are what the web
  // view reads the type from.
  soup_message_headers_append(headers, "Content-Type", mime.c_str());
  soup_message_headers_append(headers, "Content-Security-Policy",
                              ctx.config.security.content_security_policy.c_str());
  // Appending does not replace: an extra header that repeats a name set above is sent beside it.
  for (const auto& [name, value] : ctx.config.security.extra_headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership
}

void respond(WebKitURISchemeRequest* request, const config::AppContext& ctx, int status,
             const char* reason, std::string bytes, const std::string& mime) {
  // The bytes move to the heap because the web view may still read the stream after this function
  // returns. The GBytes owns the string and deletes it when its last reference goes.
  auto* heap = new std::string(std::move(bytes));
  GBytes* data = g_bytes_new_with_free_func(
      heap->data(), heap->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, heap);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(data);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(data)));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), reason);
  webkit_uri_scheme_response_set_content_type(response, mime.c_str());
  add_headers(response, ctx, mime);
  webkit_uri_scheme_request_finish_with_response(request, response);
  // These drop only this function's references; the request and the stream hold their own for as
  // long as they need them.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(data);
}

void handle_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto& ctx = *static_cast<const config::AppContext*>(user_data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  if (!uri || !is_own_page_uri(uri)) {
    respond(request, ctx, 404, "Not Found", "Not found", "text/plain");
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto file = load_page_file(ctx.assets, path ? path : "/");
  // A missing file and one that fails to unpack look alike to the page; the error text is not
  // passed on.
  if (!file.ok()) {
    respond(request, ctx, 404, "Not Found", "Not found", "text/plain");
    return;
  }
  respond(request, ctx, 200, "OK", std::move(file.value().bytes), file.value().mime_type);
}

}  // namespace

// WebKit keeps the bare pointer to the context, with no destroy callback, so the context must stay
// at its address and outlive every request. The handler reads it back as const, which is why
// casting const away here changes nothing.
void register_page_scheme(WebKitWebContext* web_context, const config::AppContext& context) {
  std::string scheme(kPageScheme);
  webkit_web_context_register_uri_scheme(web_context, scheme.c_str(), &handle_request,
                                         const_cast<config::AppContext*>(&context), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  // Lets requests to this scheme take part in CORS checks, which WebKit otherwise refuses for a
  // custom scheme.
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace korvi::app
