// The AI assistant's commands: LLM settings, saved AI results, manuscript
// statistics and cost estimates, the story-bible import, and the ten
// background commands that call the LLM (five of them send "ai-progress").
#include "commands/command_table.hpp"
#include "model/ai_results.hpp"
#include "model/llm_config.hpp"

namespace korvi::commands {

namespace {

using ConfigArg = ModelArg<LlmConfig, llm_config_from_value, ArgKind::LlmConfig>;
using AiResultsArg = ModelArg<AiResults, ai_results_from_value, ArgKind::AiResults>;
using S = const std::string&;
using OptS = const std::optional<std::string>&;

// Until the AI assistant is part of the build its commands read their
// arguments like every other command and then answer that it is missing.
Status llm_settings_not_built() { return fail("LLM settings are not available in this build"); }
Status ai_not_built() { return fail("The AI assistant is not available in this build"); }

}  // namespace

std::vector<CommandRow> ai_command_rows() {
  std::vector<CommandRow> rows;
  // LLM settings.
  rows.push_back(main_row("get_llm_config", [] { return llm_settings_not_built(); }));
  rows.push_back(main_row(
      "save_llm_config", [](const LlmConfig&) { return llm_settings_not_built(); }, ConfigArg{"config"}));
  rows.push_back(main_row("is_llm_configured", [] { return llm_settings_not_built(); }));

  // Saved AI results.
  rows.push_back(main_row(
      "load_ai_results", [](S) { return ai_not_built(); }, StringArg{"projectPath"}));
  rows.push_back(main_row(
      "save_ai_results_data", [](S, const AiResults&) { return ai_not_built(); }, StringArg{"projectPath"},
      AiResultsArg{"data"}));

  // The manuscript as the AI assistant sees it, and what a run would cost.
  for (const char* name : {"ai_manuscript_stats", "ai_estimate_blurb", "ai_estimate_sensitivity",
                           "ai_estimate_consistency", "ai_estimate_bible", "ai_estimate_timeline"}) {
    rows.push_back(main_row(name, [](S) { return ai_not_built(); }, StringArg{"projectPath"}));
  }
  rows.push_back(main_row(
      "ai_estimate_derived", [](S) { return ai_not_built(); }, StringArg{"operation"}));
  rows.push_back(main_row(
      "ai_import_bible_entries", [](S, S) { return ai_not_built(); }, StringArg{"projectPath"},
      StringArg{"entitiesJson"}));

  // Single-call commands, as background tasks.
  rows.push_back(task_row(
      "ai_realism_check", [](S, S) { return ai_not_built(); }, StringArg{"passage"}, StringArg{"question"}));
  rows.push_back(task_row(
      "ai_generate_blurb", [](OptS, S, S) { return ai_not_built(); }, OptionalStringArg{"projectPath"},
      StringArg{"synopsis"}, StringArg{"genre"}));
  rows.push_back(task_row(
      "ai_generate_keywords", [](OptS, S, S) { return ai_not_built(); }, OptionalStringArg{"projectPath"},
      StringArg{"blurb"}, StringArg{"genre"}));
  rows.push_back(task_row(
      "ai_generate_categories", [](OptS, S, S) { return ai_not_built(); }, OptionalStringArg{"projectPath"},
      StringArg{"blurb"}, StringArg{"genre"}));
  rows.push_back(task_row(
      "ai_comp_titles", [](OptS, S, S, S) { return ai_not_built(); }, OptionalStringArg{"projectPath"},
      StringArg{"blurb"}, StringArg{"genre"}, StringArg{"themes"}));

  // Multi-step commands: background tasks that report their progress.
  rows.push_back(task_row_with_events(
      "ai_generate_blurb_from_manuscript", [](const EventSink&, S, S) { return ai_not_built(); },
      StringArg{"projectPath"}, StringArg{"genre"}));
  for (const char* name :
       {"ai_sensitivity_read", "ai_consistency_check", "ai_generate_bible", "ai_generate_timeline"}) {
    rows.push_back(task_row_with_events(
        name, [](const EventSink&, S) { return ai_not_built(); }, StringArg{"projectPath"}));
  }
  return rows;
}

}  // namespace korvi::commands
