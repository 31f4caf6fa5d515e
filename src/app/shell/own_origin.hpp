#pragma once
// The page's own address. The web view shows nothing else, and only a page
// at this address may reach the bridge.
#include <string_view>

namespace korvi::app {

inline constexpr std::string_view kPageScheme = "korvi";
inline constexpr std::string_view kPageOrigin = "korvi://app";
inline constexpr std::string_view kPageStartUri = "korvi://app/index.html";

// True for "korvi://app" and every address below "korvi://app/".
bool is_own_page_uri(std::string_view uri);

}  // namespace korvi::app
