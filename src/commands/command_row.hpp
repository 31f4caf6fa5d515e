#pragma once
// One row of the command table: the name, where it runs, its arguments in
// reading order and the code that reads them and calls the operation.
//
// A row is built from the operation and the argument kinds in one place, so
// the declared argument list and the reading can never drift apart:
//
//   main_row("get_note", notes::get_note, StringArg{"projectPath"}, StringArg{"id"})
//
// reads `projectPath`, then `id`, stops at the first fault, and only then
// calls notes::get_note(projectPath, id) and answers with its outcome.
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "commands/answer.hpp"
#include "commands/argument_kinds.hpp"
#include "commands/call_arguments.hpp"
#include "commands/dispatch.hpp"

namespace korvi::commands {

enum class Runs {
  Main,            // inside the call, on the caller's thread
  Task,            // as a background task
  TaskWithEvents,  // as a background task that also sends app-wide events
};

struct CommandRow {
  std::string_view name;
  Runs runs = Runs::Main;
  std::vector<ArgSpec> args;
  // Reads the arguments and, when they are all good, calls the operation once;
  // gives the call's answer either way.
  std::function<Answer(const CallArguments&, const EventSink&)> run;
};

namespace detail {

// Reads every argument in order; after the first fault nothing more is read.
// (A braced initialiser runs its elements left to right.)
template <class... Kinds>
struct ReadAll {
  std::optional<std::string> error;  // declared first: it stands before any value is read
  std::tuple<std::optional<typename Kinds::type>...> values;

  ReadAll(const CallArguments& call, const Kinds&... kinds) : values{read_one(call, kinds)...} {
    (void)call;
  }

  template <class K>
  std::optional<typename K::type> read_one(const CallArguments& call, const K& kind) {
    if (error) return std::nullopt;
    auto r = read_argument(call, kind);
    if (!r.ok()) {
      error = r.error();
      return std::nullopt;
    }
    return std::move(r).value();
  }
};

template <bool WithEvents, class Op, class... Kinds>
std::function<Answer(const CallArguments&, const EventSink&)> reader_and_caller(Op op,
                                                                                Kinds... kinds) {
  return
      [op = std::move(op), kinds...](const CallArguments& call, const EventSink& events) -> Answer {
        ReadAll<Kinds...> read(call, kinds...);
        if (read.error) return answer_error(*read.error);
        return std::apply(
            [&](auto&... values) -> Answer {
              if constexpr (WithEvents) {
                return answer_from(op(events, std::move(*values)...));
              } else {
                (void)events;
                return answer_from(op(std::move(*values)...));
              }
            },
            read.values);
      };
}

}  // namespace detail

// A command that runs inside the call.
template <class Op, class... Kinds>
CommandRow main_row(std::string_view name, Op op, Kinds... kinds) {
  return CommandRow{name,
                    Runs::Main,
                    {spec_of(kinds)...},
                    detail::reader_and_caller<false>(std::move(op), kinds...)};
}

// A command that runs as a background task; its arguments are read in the task.
template <class Op, class... Kinds>
CommandRow task_row(std::string_view name, Op op, Kinds... kinds) {
  return CommandRow{name,
                    Runs::Task,
                    {spec_of(kinds)...},
                    detail::reader_and_caller<false>(std::move(op), kinds...)};
}

// A background command whose operation takes the event sink first, to send
// its progress events.
template <class Op, class... Kinds>
CommandRow task_row_with_events(std::string_view name, Op op, Kinds... kinds) {
  static_assert(std::is_invocable_v<const Op&, const EventSink&, typename Kinds::type...>,
                "the operation of a task with events takes the event sink first");
  return CommandRow{name,
                    Runs::TaskWithEvents,
                    {spec_of(kinds)...},
                    detail::reader_and_caller<true>(std::move(op), kinds...)};
}

}  // namespace korvi::commands
