#pragma once
// Whether downloaded bytes are a program this computer can start. A signature
// shows who made the bytes, not what they are: a text file, an empty file or a
// cut-off download in the program's place would make every later start fail.
#include <string_view>

#include "base/result.hpp"

namespace korvi::app::updater {

// Succeeds for a whole ELF executable (a program or a position-independent
// one) of this program's class, byte order and processor, whose program and
// section header tables and segments all lie within `bytes`. Otherwise the
// error says what the bytes are instead, to follow "the download": "is
// empty", "is not a Linux program", "is cut short (...)".
Status check_executable_for_this_machine(std::string_view bytes);

}  // namespace korvi::app::updater
