#pragma once
// One row of the command table: the name, where it runs, its arguments in
// reading order, the type of its answer and the code that reads the
// arguments and calls the operation.
//
// A row is built from the operation and the argument kinds in one place, so
// the declared argument list and the reading can never drift apart:
//
//   main_row("get_note", notes::get_note, StringArg{"projectPath"}, StringArg{"id"})
//
// reads `projectPath`, then `id`, stops at the first fault, and only then
// calls notes::get_note(projectPath, id) and answers with its outcome. The
// answer's type is named from the operation's result type (a Result<Note>
// answers a "Note"), so no row names it by hand.
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "commands/answer.hpp"
#include "commands/argument_kinds.hpp"
#include "commands/call_arguments.hpp"
#include "commands/dispatch.hpp"
#include "model/type_names.hpp"

namespace korvi::commands {

enum class Runs {
  Main,            // inside the call, on the caller's thread
  Task,            // as a background task
  TaskWithEvents,  // as a background task that also sends app-wide events
};

// The type of a command's answer as the record catalogue names types, or
// "null" for an operation that gives nothing; `nullable`: it may be null.
struct AnswerSpec {
  std::string type;
  bool nullable = false;
};

// What every command declares, the program's own and the shell's plugins'
// alike: its name and its arguments in reading order. Every row of a command
// table starts with it, and the page's contract is written from it.
struct CommandSignature {
  std::string_view name;
  std::vector<ArgSpec> args;
};

struct CommandRow : CommandSignature {
  Runs runs = Runs::Main;
  AnswerSpec answer;
  // Reads the arguments and, when they are all good, calls the operation once;
  // gives the call's answer either way.
  std::function<Answer(const CallArguments&, const EventSink&)> run;
};

namespace detail {

template <class Outcome>
struct AnswerOf;
template <>
struct AnswerOf<Status> {
  static AnswerSpec spec() { return {"null", false}; }
};
template <class T>
struct AnswerOf<Result<T>> {
  static AnswerSpec spec() { return {model::type_name<T>(), model::OptionalOf<T>::value}; }
};

// The answer of the operation `Op` called with the arguments of `Kinds`
// (after the event sink when `WithEvents`).
template <bool WithEvents, class Op, class... Kinds>
AnswerSpec answer_of() {
  using Outcome = typename std::conditional_t<
      WithEvents, std::invoke_result<const Op&, const EventSink&, typename Kinds::type...>,
      std::invoke_result<const Op&, typename Kinds::type...>>::type;
  return AnswerOf<std::remove_cvref_t<Outcome>>::spec();
}

template <bool WithEvents, class Op, class... Kinds>
std::function<Answer(const CallArguments&, const EventSink&)> reader_and_caller(Op op,
                                                                                Kinds... kinds) {
  return
      [op = std::move(op), kinds...](const CallArguments& call, const EventSink& events) -> Answer {
        ReadArguments<Kinds...> read(call, kinds...);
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
  return CommandRow{{name, {spec_of(kinds)...}},
                    Runs::Main,
                    detail::answer_of<false, Op, Kinds...>(),
                    detail::reader_and_caller<false>(std::move(op), kinds...)};
}

// A command that runs as a background task; its arguments are read in the task.
template <class Op, class... Kinds>
CommandRow task_row(std::string_view name, Op op, Kinds... kinds) {
  return CommandRow{{name, {spec_of(kinds)...}},
                    Runs::Task,
                    detail::answer_of<false, Op, Kinds...>(),
                    detail::reader_and_caller<false>(std::move(op), kinds...)};
}

// A background command whose operation takes the event sink first, to send
// its progress events.
template <class Op, class... Kinds>
CommandRow task_row_with_events(std::string_view name, Op op, Kinds... kinds) {
  static_assert(std::is_invocable_v<const Op&, const EventSink&, typename Kinds::type...>,
                "the operation of a task with events takes the event sink first");
  return CommandRow{{name, {spec_of(kinds)...}},
                    Runs::TaskWithEvents,
                    detail::answer_of<true, Op, Kinds...>(),
                    detail::reader_and_caller<true>(std::move(op), kinds...)};
}

}  // namespace korvi::commands
