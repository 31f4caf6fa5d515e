#include "project/name_checks.hpp"

#include <string>

#include "base/shown_text.hpp"

namespace korvi::project {

Status check_file_name(std::string_view name, std::string_view what) {
  const auto refuse = [&](std::string_view why) {
    std::string shown;
    for (char c : shown_value(name)) {
      if (c == '\0')
        shown += "\\0";
      else
        shown += c;
    }
    return fail("Invalid " + std::string(what) + " '" + shown + "': " + std::string(why));
  };
  if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos) {
    return refuse("it must not contain '/', '\\', ':' or a NUL character");
  }
  // Checked on the name itself: with the ending ".json" added, "" and ".."
  // would pass as the hidden files ".json" and "...json", which no listing
  // shows.
  if (name.empty() || name == "." || name == "..") return refuse("it is not a file name");
  return {};
}

Status check_section_file_name(std::string_view file_name) {
  return check_file_name(file_name, "file name");
}

}  // namespace korvi::project
