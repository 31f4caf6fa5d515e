// Fuzzes the command layer the way the page reaches it: command names and
// argument texts through the real table, into the real store. Each input is
// up to eight lines "NAME ARGS-JSON", run in order in a throw-away folder
// that is the current folder and HOME for that input alone, so one line can
// make a project that the next ones work on. Besides never crashing, every
// call must be answered exactly once, with valid JSON. What may run, and how
// it is kept inside the folder: support/confined_commands.hpp.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/confined_commands.hpp"

namespace {

void run_line(std::string_view line) {
  const std::size_t space = line.find(' ');
  const std::string_view name = line.substr(0, space);
  const std::string_view args_text =
      space == std::string_view::npos ? std::string_view("{}") : line.substr(space + 1);
  auto args = korvi::json::parse_json(args_text);
  if (!args.ok()) return;
  korvi::fuzzing::run_confined(name, *args, [](const auto&, const auto&) {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  korvi::fuzzing::ThrowAwayFolder folder;
  for (int lines = 0; lines < 8 && !input.empty(); ++lines) {
    const std::size_t end = input.find('\n');
    run_line(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  }
  return 0;
}
