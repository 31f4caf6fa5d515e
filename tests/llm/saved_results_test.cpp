// ai-results.json: reading rules, the save cycle, its lock, keeping an
// unreadable file aside, and no write for "no project".
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "llm/llm_test_support.hpp"
#include "llm/saved_results.hpp"
#include "support/at_once.hpp"

namespace korvi::llm {
namespace {

using testing::read_file;
using testing::write_file;

class SavedResults : public testing::LlmTest {
 protected:
  std::filesystem::path project() const { return root() / "book"; }
  std::filesystem::path file() const { return project() / "ai-results.json"; }
  // The book folder has to exist beforehand, because saving does not create it; the last test
  // relies on that for its missing folder.
  void SetUp() override { make_book({}); }
};

// A file is read as a whole or not at all. In the last text the blurb is complete, but the
// keywords entry lacks its model, and so the blurb is not returned either.
TEST_F(SavedResults, FilesThatDoNotReadGiveTheEmptyRecord) {
  // At this point no file has been written, so this is the case of a project without saved
  // results.
  EXPECT_EQ(ai_results_to_json(load_ai_results_file(project().string())), "{}");
  const char* texts[] = {
      "{}",
      R"({"unknown":1})",
      "",
      "not json",
      R"({"blurb":{"content":"c","generatedAt":"t","model":"m"},"keywords":{"content":"c","generatedAt":"t"}})",
  };
  for (const char* text : texts) {
    write_file(file(), text);
    EXPECT_EQ(ai_results_to_json(load_ai_results_file(project().string())), "{}") << text;
  }
}

TEST_F(SavedResults, TheCycleReplacesOneEntryAndKeepsTheRest) {
  // Genre comes first here, while the writer puts it after the entries; the order checks below
  // therefore show that the output order does not follow the input. The odd generatedAt must pass
  // through untouched, as it is not parsed as a date.
  write_file(file(),
             R"({"genre":"Noir","blurb":{"content":"B","generatedAt":"any text","model":"m1"}})");
  // The callback changes the record that was just read, and the result is then written back.
  // Fields it leaves alone survive for that reason.
  ASSERT_TRUE(store_ai_results(project().string(), [](AiResults& r) {
                r.keywords = saved_result_new("K", "m2");
              }).ok());
  const std::string text = read_file(file());
  const auto blurb = text.find("\"blurb\"");
  const auto keywords = text.find("\"keywords\"");
  const auto genre = text.find("\"genre\"");
  ASSERT_NE(keywords, std::string::npos) << text;
  EXPECT_LT(blurb, keywords);
  EXPECT_LT(keywords, genre);
  EXPECT_NE(text.find("\"generatedAt\": \"any text\""), std::string::npos);
  EXPECT_TRUE(text.starts_with("{\n  \"blurb\": {\n    \"content\": \"B\",")) << text;
  EXPECT_FALSE(text.ends_with("\n"));
  AiResults back = load_ai_results_file(project().string());
  ASSERT_TRUE(back.keywords.has_value());
  EXPECT_EQ(back.keywords->model, "m2");
  // New entries are stamped with a UTC offset written as +00:00, not as Z.
  EXPECT_TRUE(back.keywords->generated_at.ends_with("+00:00"));
}

TEST_F(SavedResults, FiftyConcurrentSavesKeepEveryEntry) {
  // Each writer adds its own mark to `themes`; a lost update would drop one.
  std::vector<std::thread> writers;
  // Odd numbers use the plain path and even ones the form "book/./", so a lock chosen by the raw
  // text of the path would let the two groups overwrite each other.
  for (int i = 0; i < 50; ++i) {
    writers.emplace_back([this, i] {
      // The same project under two spellings shares one lock.
      const std::string path = i % 2 ? project().string() : (project() / ".").string() + "/";
      ASSERT_TRUE(store_ai_results(path, [i](AiResults& r) {
                    // Appending depends on the value read before, which makes a write based on an
                    // old read visible as a missing mark.
                    r.themes = r.themes.value_or("") + "<" + std::to_string(i) + ">";
                  }).ok());
    });
  }
  for (auto& t : writers) t.join();
  const std::string themes = load_ai_results_file(project().string()).themes.value_or("");
  // The brackets keep the marks apart: without them, 1 would also be found inside 11.
  for (int i = 0; i < 50; ++i)
    EXPECT_NE(themes.find("<" + std::to_string(i) + ">"), std::string::npos) << i;
}

// Ten programs storing results in one project at once (korvi-invoke runs,
// a second session) keep every entry.
TEST_F(SavedResults, TenProgramsSavingAtOnceKeepEveryEntry) {
  // Separate processes share no mutex in memory, so this passes only if the lock also holds
  // between programs.
  const std::string path = project().string();
  ASSERT_TRUE(testing::run_in_processes_at_once(10, [&path](int k) {
    return store_ai_results(path,
                            [k](AiResults& r) {
                              r.themes = r.themes.value_or("") + "<" + std::to_string(k) + ">";
                              // Long enough between the read and the write for another
                              // program to come in, were it let in.
                              std::this_thread::sleep_for(std::chrono::milliseconds(5));
                            })
        .ok();
  }));
  const std::string themes = load_ai_results_file(path).themes.value_or("");
  for (int k = 0; k < 10; ++k)
    EXPECT_NE(themes.find("<" + std::to_string(k) + ">"), std::string::npos) << k << ": " << themes;
}

TEST_F(SavedResults, AnUnreadableFileIsKeptAsideBeforeItIsReplaced) {
  // Valid JSON, but the blurb has no model, so the record does not read. Saving over it would lose
  // text the author may still want.
  const std::string bad = R"({"blurb":{"content":"precious","generatedAt":"t"}})";
  write_file(file(), bad);
  ASSERT_TRUE(store_ai_results(project().string(), [](AiResults& r) {
                r.comps = saved_result_new("C", "m");
              }).ok());
  std::vector<std::filesystem::path> aside;
  // The name ends in a varying suffix, so the copy is found by its prefix.
  for (const auto& e : std::filesystem::directory_iterator(project())) {
    if (e.path().filename().string().starts_with("ai-results.json.unreadable-"))
      aside.push_back(e.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(read_file(aside[0]), bad);
  EXPECT_TRUE(load_ai_results_file(project().string()).comps.has_value());
}

TEST_F(SavedResults, NoProjectAndAMissingFolderWriteNothing) {
  const auto cwd = std::filesystem::current_path();
  // An empty project path joined with the file name would give a relative path. Moving to the
  // temporary root makes such a stray file land where the check below looks for it.
  std::filesystem::current_path(root());
  auto none = save_ai_results_file("", AiResults{});
  auto cycle = store_ai_results("", [](AiResults& r) { r.genre = "x"; });
  // Restored before the first ASSERT, which returns from the test on failure and would leave later
  // tests in the wrong folder.
  std::filesystem::current_path(cwd);
  ASSERT_FALSE(none.ok());
  // Only the start of the message is compared, as the rest gives the cause.
  EXPECT_TRUE(none.error().starts_with("Failed to write AI results: ")) << none.error();
  EXPECT_FALSE(cycle.ok());
  EXPECT_FALSE(std::filesystem::exists(root() / "ai-results.json"));
  EXPECT_EQ(ai_results_to_json(load_ai_results_file("")), "{}");

  auto missing = save_ai_results_file((root() / "nowhere").string(), AiResults{});
  ASSERT_FALSE(missing.ok());
  EXPECT_TRUE(missing.error().starts_with("Failed to write AI results: ")) << missing.error();
  EXPECT_FALSE(std::filesystem::exists(root() / "nowhere"));

  // An empty record is still written to an existing project, as exactly two bytes.
  ASSERT_TRUE(save_ai_results_file(project().string(), AiResults{}).ok());
  EXPECT_EQ(read_file(file()), "{}");
}

}  // namespace
}  // namespace korvi::llm
