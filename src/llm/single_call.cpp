// The single-call AI commands: one prompt, one reply, answered as it came and,
// for the four that keep their result, stored in the project's results.
#include "llm/single_call.hpp"

#include "base/text_concat.hpp"
#include "llm/llm_client.hpp"
#include "llm/prompts.hpp"
#include "llm/saved_results.hpp"
#include "llm/settings.hpp"

namespace korvi::llm {

namespace {

using Store = std::function<void(AiResults&, SavedResult)>;

// An LLM error returns before the save is reached, so an earlier saved result is left as it was.
Result<AiTextResponse> run(std::string_view system, const std::string& user,
                           const std::optional<std::string>& project_path, const Store& store) {
  // Loaded once, so the model name saved with the entry is the one this call was made with, even
  // if the settings are changed while the reply is awaited.
  const LlmConfig config = load_llm_config();
  std::string reply = TRY(llm_complete(config, system, user));
  // An empty Store tests false, which is how a command opts out of saving. A path that is given
  // but empty passes this test and is turned down by store_ai_results, whose error is dropped
  // below.
  if (store && project_path) {
    // A results file that cannot be written does not change the answer.
    (void)store_ai_results(*project_path, [&](AiResults& results) {
      // The reply is copied here, not moved, because it is still needed for the answer. The
      // entry's time is taken inside the save cycle, after its locks are held.
      store(results, saved_result_new(reply, config.model));
    });
  }
  return AiTextResponse{std::move(reply)};
}

}  // namespace

// Passes neither a path nor a Store, so this reply is not saved.
Result<AiTextResponse> ai_realism_check(const std::string& passage, const std::string& question) {
  return run(kRealismPrompt,
             concat("Here is the passage from my manuscript:\n\n---\n", passage,
                    "\n---\n\nMy question: ", question),
             std::nullopt, nullptr);
}

Result<AiTextResponse> ai_generate_blurb(const std::optional<std::string>& project_path,
                                         const std::string& synopsis, const std::string& genre) {
  // The lambda may hold genre by reference because run calls it, if at all, before returning.
  return run(kBlurbPrompt, concat("Genre: ", genre, "\n\nSynopsis:\n", synopsis), project_path,
             [&](AiResults& r, SavedResult entry) {
               r.blurb = std::move(entry);
               // The genre is saved in the same cycle as the blurb, so the file pairs the blurb
               // with the genre it was written for. The keyword and category commands use a genre
               // too but leave this field alone.
               r.genre = genre;
             });
}

Result<AiTextResponse> ai_generate_keywords(const std::optional<std::string>& project_path,
                                            const std::string& blurb, const std::string& genre) {
  return run(kKeywordsPrompt, concat("Genre: ", genre, "\n\nBlurb:\n", blurb), project_path,
             [](AiResults& r, SavedResult entry) { r.keywords = std::move(entry); });
}

Result<AiTextResponse> ai_generate_categories(const std::optional<std::string>& project_path,
                                              const std::string& blurb, const std::string& genre) {
  return run(kCategoriesPrompt, concat("Genre: ", genre, "\n\nDescription:\n", blurb), project_path,
             [](AiResults& r, SavedResult entry) { r.categories = std::move(entry); });
}

Result<AiTextResponse> ai_comp_titles(const std::optional<std::string>& project_path,
                                      const std::string& blurb, const std::string& genre,
                                      const std::string& themes) {
  return run(kCompTitlesPrompt,
             concat("Genre: ", genre, "\n\nThemes: ", themes, "\n\nDescription:\n", blurb),
             project_path, [&](AiResults& r, SavedResult entry) {
               r.comps = std::move(entry);
               // Saved together with the comps, so the themes on file are those that produced
               // them.
               r.themes = themes;
             });
}

}  // namespace korvi::llm
