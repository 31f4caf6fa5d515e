#pragma once
// Serves the embedded page to the web view under korvi://app/, with the
// content security policy and the other security headers on every response.
#include <webkit2/webkit2.h>

#include "config/app_config.hpp"

namespace korvi::app {

// Registers the scheme on `web_context` (secure, CORS-enabled); `context`
// must live as long as the web context.
void register_page_scheme(WebKitWebContext* web_context, const config::AppContext& context);

}  // namespace korvi::app
