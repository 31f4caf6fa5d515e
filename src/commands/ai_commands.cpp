// The AI assistant's commands: LLM settings, saved AI results, manuscript
// statistics and cost estimates, the story-bible import, and the background
// commands that call the LLM (the task rows; those that send "ai-progress"
// are the task rows with events).
#include "commands/command_table.hpp"
#include "commands/progress_events.hpp"
#include "llm/analysis.hpp"
#include "llm/bible_import.hpp"
#include "llm/cost_estimate.hpp"
#include "llm/digest.hpp"
#include "llm/multi_step_commands.hpp"
#include "llm/saved_results.hpp"
#include "llm/settings.hpp"
#include "llm/settings_for_page.hpp"
#include "llm/single_call.hpp"
#include "model/ai_results.hpp"
#include "model/llm_config.hpp"

namespace korvi::commands {

namespace {

using ConfigArg = ModelArg<LlmConfig, llm_config_from_value>;
using AiResultsArg = ModelArg<AiResults, ai_results_from_value>;
using S = const std::string&;

// The multi-step commands tell the page of each step through "ai-progress".
llm::ProgressReport progress_to(const EventSink& events) {
  return [&events](const AiProgress& progress) { send_ai_progress(events, progress); };
}

// A multi-step command whose one argument is the project.
template <class Op>
CommandRow project_review_row(const llm::Analysis& analysis, Op op) {
  return task_row_with_events(
      analysis.command,
      [op](const EventSink& events, S project) { return op(progress_to(events), project); },
      StringArg{"projectPath"});
}

}  // namespace

std::vector<CommandRow> ai_command_rows() {
  std::vector<CommandRow> rows;
  // LLM settings. The page sees the stored key only as a mask.
  rows.push_back(main_row("get_llm_config",
                          [] { return Result(llm::llm_config_for_page(llm::load_llm_config())); }));
  rows.push_back(main_row(
      "save_llm_config",
      [](const LlmConfig& config) { return llm::save_llm_config_from_page(config); },
      ConfigArg{"config"}));
  rows.push_back(main_row("is_llm_configured", [] { return Result(llm::is_llm_configured()); }));

  // Saved AI results.
  rows.push_back(main_row(
      "load_ai_results", [](S project) { return Result(llm::load_ai_results_file(project)); },
      StringArg{"projectPath"}));
  rows.push_back(main_row(
      "save_ai_results_data",
      [](S project, const AiResults& data) {
        return llm::store_ai_results(project, [&](AiResults& results) { results = data; });
      },
      StringArg{"projectPath"}, AiResultsArg{"data"}));

  // The manuscript as the AI assistant sees it, and what a run would cost.
  rows.push_back(main_row(
      "ai_manuscript_stats", [](S project) { return llm::ai_manuscript_stats(project); },
      StringArg{"projectPath"}));
  for (const llm::Analysis* a : llm::kAnalyses) {
    rows.push_back(main_row(
        a->estimate_command,
        [kind = a->kind](S project) { return llm::estimate_for_project(project, kind); },
        StringArg{"projectPath"}));
  }
  rows.push_back(main_row(
      "ai_estimate_derived", [](S operation) { return Result(llm::estimate_derived(operation)); },
      StringArg{"operation"}));
  rows.push_back(main_row(
      "ai_import_bible_entries",
      [](S project, S entities) { return llm::ai_import_bible_entries(project, entities); },
      StringArg{"projectPath"}, StringArg{"entitiesJson"}));

  // Single-call commands, as background tasks.
  rows.push_back(task_row("ai_realism_check", llm::ai_realism_check, StringArg{"passage"},
                          StringArg{"question"}));
  rows.push_back(task_row("ai_generate_blurb", llm::ai_generate_blurb,
                          StringOrNullArg{"projectPath"}, StringArg{"synopsis"},
                          StringArg{"genre"}));
  rows.push_back(task_row("ai_generate_keywords", llm::ai_generate_keywords,
                          StringOrNullArg{"projectPath"}, StringArg{"blurb"}, StringArg{"genre"}));
  rows.push_back(task_row("ai_generate_categories", llm::ai_generate_categories,
                          StringOrNullArg{"projectPath"}, StringArg{"blurb"}, StringArg{"genre"}));
  rows.push_back(task_row("ai_comp_titles", llm::ai_comp_titles, StringOrNullArg{"projectPath"},
                          StringArg{"blurb"}, StringArg{"genre"}, StringArg{"themes"}));

  // Multi-step commands: background tasks that report their progress.
  rows.push_back(task_row_with_events(
      llm::kBlurbFromManuscript.command,
      [](const EventSink& events, S project, S genre) {
        return llm::ai_generate_blurb_from_manuscript(progress_to(events), project, genre);
      },
      StringArg{"projectPath"}, StringArg{"genre"}));
  rows.push_back(project_review_row(llm::kSensitivityRead, llm::ai_sensitivity_read));
  rows.push_back(project_review_row(llm::kConsistencyCheck, llm::ai_consistency_check));
  rows.push_back(project_review_row(llm::kBibleExtraction, llm::ai_generate_bible));
  rows.push_back(project_review_row(llm::kTimelineExtraction, llm::ai_generate_timeline));
  return rows;
}

}  // namespace korvi::commands
