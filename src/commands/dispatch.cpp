// Placeholder until the command table stands: every name is unknown.
#include "commands/dispatch.hpp"

#include <string>

namespace korvi::commands {

void invoke(std::string_view name, const json::Value&, Reply reply, EventSink) {
  std::string text = "\"Command ";
  for (char c : name) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  text += " not found\"";
  reply(Answer{false, text});
}

}  // namespace korvi::commands
