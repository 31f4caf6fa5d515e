#pragma once
// The page's event listeners, as registered through the event plugin's
// "listen" and removed with "unlisten".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"

namespace korvi::app {

struct EventListener {
  std::uint64_t id = 0;  // answered to "listen", named by "unlisten"
  std::string event;
  std::uint64_t handler = 0;  // the page's callback number
};

class EventListeners {
 public:
  // Fails for an event name that is empty or holds other characters than
  // letters, digits, "-", "/", ":" and "_".
  Result<std::uint64_t> listen(std::string_view event, std::uint64_t handler);
  // Removing a listener that is not there is no error.
  void unlisten(std::string_view event, std::uint64_t id);
  std::vector<EventListener> of(std::string_view event) const;
  // A page that loads again has lost its callbacks.
  void clear() { listeners_.clear(); }

 private:
  std::vector<EventListener> listeners_;
  std::uint64_t next_id_ = 1;
};

bool is_valid_event_name(std::string_view event);

}  // namespace korvi::app
