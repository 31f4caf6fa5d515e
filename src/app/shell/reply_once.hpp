#pragma once
// Makes a reply that answers exactly once: a second answer is dropped, and a
// reply that is destroyed without having answered (a command that forgot to,
// or a task that was lost) answers with an error instead of leaving the
// page's promise pending for ever.
#include <string>

#include "commands/dispatch.hpp"

namespace korvi::app {

commands::Reply reply_once(std::string command, commands::Reply deliver);

// The text sent when a command ends without an answer.
std::string command_dropped(std::string_view command);

}  // namespace korvi::app
