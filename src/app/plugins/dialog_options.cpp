/*
 * Turns the page's loosely typed dialog options into a checked DialogOptions, and a filter's
 * extensions into glob patterns. Absent or null members keep their defaults, a member of the wrong
 * type fails the whole read, and keys that are not asked for are passed over.
 */
#include "app/plugins/dialog_options.hpp"

#include <algorithm>
#include <cctype>

#include "base/ascii_case.hpp"

namespace korvi::app {

Result<DialogOptions> dialog_options_from_value(const json::Value& value) {
  DialogOptions o;
  if (value.is_null()) return o;
  if (!value.is_object()) return fail("dialog options must be an object");
  const json::Value* options = &value;
  auto read_bool = [&](const char* key, bool& out) -> Status {
    const json::Value* v = options->find(key);
    if (!v || v->is_null()) return {};
    if (!v->is_bool())
      return fail(std::string("dialog option `") + key + "` must be true or false");
    out = v->as_bool();
    return {};
  };
  auto read_text = [&](const char* key, std::string& out) -> Status {
    const json::Value* v = options->find(key);
    if (!v || v->is_null()) return {};
    if (!v->is_string()) return fail(std::string("dialog option `") + key + "` must be a string");
    out = v->as_string();
    return {};
  };
  // All four readers run before the first status is looked at; the braces fix their order, so with
  // several faults the one reported is the earliest in this list.
  for (auto s : {read_text("title", o.title), read_text("defaultPath", o.default_path),
                 read_bool("multiple", o.multiple), read_bool("directory", o.directory)}) {
    if (!s.ok()) return s.take_error();
  }
  if (const json::Value* f = options->find("filters"); f && !f->is_null()) {
    if (!f->is_array()) return fail("dialog option `filters` must be a list");
    for (const auto& entry : f->as_array()) {
      const std::string* name = entry.find_string("name");
      const json::Array* exts = entry.find_array("extensions");
      if (!name || !exts) return fail("each dialog filter needs a name and a list of extensions");
      DialogFilter filter{*name, {}};
      for (const auto& e : *exts) {
        if (!e.is_string()) return fail("dialog filter extensions must be strings");
        filter.extensions.push_back(e.as_string());
      }
      o.filters.push_back(std::move(filter));
    }
  }
  return o;
}

// "png" gives "*.png" and "*.PNG", while "001" has no case and gives one pattern. A file named in
// mixed case, such as "a.Png", matches neither.
std::vector<std::string> filter_patterns(const DialogFilter& filter) {
  std::vector<std::string> out;
  for (const auto& ext : filter.extensions) {
    if (ext == "*") {
      out.push_back("*");
      continue;
    }
    const std::string lower = ascii_lower(ext);
    std::string upper = ext;
    // toupper is undefined for negative values, so each byte goes through unsigned char first.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    out.push_back("*." + lower);
    if (upper != lower) out.push_back("*." + upper);
  }
  return out;
}

}  // namespace korvi::app
