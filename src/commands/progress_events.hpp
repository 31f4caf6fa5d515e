#pragma once
// The one event the program sends of its own: "ai-progress", from the
// multi-step AI commands, before each step of their work.
#include "commands/dispatch.hpp"
#include "model/ai_answers.hpp"

namespace korvi::commands {

inline constexpr const char* kAiProgressEvent = "ai-progress";

// Sends {step, total, message} to the page. A failure to deliver it never
// stops the work: progress is only shown, and the answer follows anyway.
void send_ai_progress(const EventSink& events, const AiProgress& progress);

}  // namespace korvi::commands
