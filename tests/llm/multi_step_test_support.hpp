#pragma once
// The multi-step commands against the fake LLM service: replies given in call
// order (a failure at a chosen call), the requests read back as their system
// prompt and user message, and the progress reports as "step/total message".
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/json_text.hpp"
#include "llm/llm_test_support.hpp"
#include "llm/multi_step.hpp"
#include "llm/settings.hpp"
#include "support/fake_llm_server.hpp"

namespace korvi::testing {

struct SentMessage {
  std::string system;
  std::string user;
};

class MultiStepTest : public LlmTest {
 protected:
  void SetUp() override {
    config_ = config_for(LlmProvider::OpenAi, server_.base_url());
    ASSERT_TRUE(llm::save_llm_config(config_).ok());
  }

  // The n-th call (from 0) gets replies[n]; calls beyond the list get the last
  // one. `fail_at` (from 1) answers that call with a server error instead.
  void replies(std::vector<std::string> texts, std::size_t fail_at = 0) {
    auto state = std::make_shared<std::pair<std::mutex, std::size_t>>();
    server_.set_handler([texts = std::move(texts), fail_at, state](const RecordedRequest& r) {
      std::size_t n;
      {
        std::lock_guard lock(state->first);
        n = state->second++;
      }
      if (fail_at != 0 && n + 1 == fail_at) return FakeReply::json(500, "overloaded");
      if (texts.empty()) return canned_reply(r, "");
      return canned_reply(r, texts[n < texts.size() ? n : texts.size() - 1]);
    });
  }
  static constexpr const char* kServerError = "API error (500 Internal Server Error): overloaded";

  std::vector<SentMessage> sent() const {
    std::vector<SentMessage> out;
    for (const auto& request : server_.requests()) {
      auto body = json::parse_json(request.body);
      EXPECT_TRUE(body.ok());
      if (!body.ok()) continue;
      const json::Array* messages = body->find_array("messages");
      EXPECT_TRUE(messages && messages->size() == 2) << request.body;
      if (!messages || messages->size() != 2) continue;
      out.push_back(
          {*(*messages)[0].find_string("content"), *(*messages)[1].find_string("content")});
    }
    return out;
  }
  std::vector<std::string> sent_users() const {
    std::vector<std::string> out;
    for (auto& m : sent()) out.push_back(m.user);
    return out;
  }

  llm::ProgressReport progress() {
    return [this](const AiProgress& p) {
      std::lock_guard lock(events_mutex_);
      events_.push_back(std::to_string(p.step) + "/" + std::to_string(p.total) + " " + p.message);
    };
  }
  std::vector<std::string> events() {
    std::lock_guard lock(events_mutex_);
    return events_;
  }

  // Preface (front matter), One and Two (chapters), Afterword (back matter).
  std::filesystem::path four_sections() const {
    return make_book({
        {{SpineEntryType::FrontMatter, "preface", "Preface"}, paragraphs_doc({"Hello"}).c_str()},
        {{SpineEntryType::Chapter, "one", "One"}, paragraphs_doc({"Alpha"}).c_str()},
        {{SpineEntryType::Chapter, "two", "Two"}, paragraphs_doc({"Beta"}).c_str()},
        {{SpineEntryType::BackMatter, "afterword", "Afterword"}, paragraphs_doc({"Bye"}).c_str()},
    });
  }
  std::filesystem::path no_sections() const { return make_book({}, "empty"); }

  FakeLlmServer server_;
  LlmConfig config_;

 private:
  std::mutex events_mutex_;
  std::vector<std::string> events_;
};

}  // namespace korvi::testing
