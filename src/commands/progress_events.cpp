#include "commands/progress_events.hpp"

namespace korvi::commands {

void send_ai_progress(const EventSink& events, const AiProgress& progress) {
  if (!events) return;
  try {
    events(kAiProgressEvent, to_compact_json(progress));
  } catch (...) {
    // Ignored on purpose; see the header.
  }
}

}  // namespace korvi::commands
