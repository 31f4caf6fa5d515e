#pragma once
// Joins pieces of text into one string in a single allocation. Messages are
// built from fixed words and caller-supplied names; this keeps each one to a
// single readable line instead of a run of appends.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace korvi {

template <class... Pieces>
requires(sizeof...(Pieces) > 0 && (std::is_convertible_v<const Pieces&, std::string_view> &&
                                   ...)) std::string concat(const Pieces&... pieces) {
  const std::string_view views[] = {std::string_view(pieces)...};
  std::size_t size = 0;
  for (std::string_view v : views) size += v.size();
  std::string out;
  out.reserve(size);
  for (std::string_view v : views) out += v;
  return out;
}

}  // namespace korvi
