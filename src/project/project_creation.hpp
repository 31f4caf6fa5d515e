#pragma once
// Making a new book project: its folders, korvi.json, a title page and a first
// chapter.
#include <optional>
#include <string>
#include <string_view>

#include "base/result.hpp"

namespace korvi::project {

// The project folder is `path` exactly as given, else the library folder joined
// with the slug of `title`. Gives the folder path. A folder that exists
// already is refused, and so are an empty path and, when no path is given, a
// title with no letter or digit (its slug is empty and would name the library
// folder itself). The project is built under a temporary name beside its
// place and renamed there last: a failure leaves nothing behind.
Result<std::string> create_project(std::string_view title, std::string_view author_name,
                                   std::optional<std::string_view> path);

}  // namespace korvi::project
