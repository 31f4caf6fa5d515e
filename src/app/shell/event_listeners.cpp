/*
 * Keeps the page's listeners in one list, in the order they registered, and looks them up by event
 * name. Names are checked on the way in only; removing or looking up an unknown name just matches
 * nothing.
 */
#include "app/shell/event_listeners.hpp"

#include <algorithm>

namespace korvi::app {

bool is_valid_event_name(std::string_view event) {
  if (event.empty()) return false;
  return std::all_of(event.begin(), event.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '/' || c == ':' || c == '_';
  });
}

Result<std::uint64_t> EventListeners::listen(std::string_view event, std::uint64_t handler) {
  if (!is_valid_event_name(event)) {
    return fail("Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`.");
  }
  // Ids are shared by all events and not reused after removal, so a stale id cannot remove a newer
  // listener.
  std::uint64_t id = next_id_++;
  listeners_.push_back(EventListener{id, std::string(event), handler});
  return id;
}

void EventListeners::unlisten(std::string_view event, std::uint64_t id) {
  std::erase_if(listeners_, [&](const EventListener& l) { return l.id == id && l.event == event; });
}

// Returns copies, so a caller's loop is unaffected by later changes to the list.
std::vector<EventListener> EventListeners::of(std::string_view event) const {
  std::vector<EventListener> out;
  for (const auto& l : listeners_) {
    if (l.event == event) out.push_back(l);
  }
  return out;
}

}  // namespace korvi::app
