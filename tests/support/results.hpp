#pragma once
// Reading results in tests.
#include <string>

namespace korvi::testing {

// The error text of a result, or "(succeeded)", so that a table of failing
// cases can compare texts without stopping at a case that did not fail.
template <class R>
std::string error_of(const R& result) {
  return result.ok() ? std::string("(succeeded)") : result.error();
}

}  // namespace korvi::testing
