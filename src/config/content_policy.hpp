#pragma once
// The page's content security policy and the other headers sent with every
// response of the page's own scheme.
#include <string>
#include <string_view>

namespace korvi::config {

// Scripts and fonts only from the page's own origin and no inline script;
// styles from the origin plus inline styles (the editor aligns paragraphs with
// style attributes); images from the origin and data: URLs (cover previews);
// no frames, no objects, no form posts; connections only to the origin and to
// the support service of the help chat when there is one: the build's, or
// `support_base_url` where the tests' program names a local one.
std::string page_content_security_policy();
std::string page_content_security_policy(std::string_view support_base_url);

}  // namespace korvi::config
