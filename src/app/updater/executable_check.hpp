#pragma once
// Whether downloaded bytes are a program this computer can start. A signature
// shows who made the bytes, not what they are: a text file, an empty file or a
// cut-off download in the program's place would make every later start fail.
#include <string_view>

#include "base/result.hpp"

namespace korvi::app::updater {

// Succeeds for a whole ELF executable of this program's class, byte order and
// processor, whose program and section header tables and segments all lie
// within `bytes`: a fixed-address program (ET_EXEC), or a position-independent
// one (ET_DYN) that names its program interpreter (PT_INTERP), either with a
// non-zero entry point. Otherwise the error says what the bytes are instead,
// to follow "the download": "is empty", "is not a Linux program", "is cut
// short (...)", "is a library, not a program that can be started".
Status check_executable_for_this_machine(std::string_view bytes);

}  // namespace korvi::app::updater
