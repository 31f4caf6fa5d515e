// llm.json: where it lies, its defaults and reading rules, the key sealed on
// disk and never shown to the page, and the owner-only permissions.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "llm/key_seal.hpp"
#include "llm/llm_test_support.hpp"
#include "llm/settings.hpp"
#include "llm/settings_for_page.hpp"

namespace korvi::llm {
namespace {

using testing::LlmTest;
using testing::read_file;
using testing::write_file;

// Compares all five fields, so a record that was partly read before being rejected is caught too.
// EXPECT is used throughout so that one run reports each field that differs.
void expect_defaults(const LlmConfig& c) {
  EXPECT_EQ(c.provider, LlmProvider::OpenAi);
  EXPECT_EQ(c.api_key, "");
  EXPECT_EQ(c.model, "gpt-4o-mini");
  EXPECT_EQ(c.base_url, "");
  EXPECT_EQ(c.max_tokens, 2048u);
}

class Settings : public LlmTest {};

// The environment is narrowed step by step: an absolute XDG folder, a relative one, none, and
// finally no HOME either. The guards restore their variables on leaving scope, so the relative
// value is gone before the next step.
TEST_F(Settings, TheFolderFollowsXdgConfigHomeElseHome) {
  EXPECT_EQ(config_dir_path().value(), settings_dir());
  {
    testing::ScopedEnv relative("XDG_CONFIG_HOME", "relative/dir");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules require, and the folder under HOME
    // is used. Otherwise the settings would move with the working directory.
    EXPECT_EQ(config_dir_path().value(), root() / ".config" / "korvi");
  }
  testing::ScopedEnv no_xdg("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(config_dir_path().value(), root() / ".config" / "korvi");
  testing::ScopedEnv no_home("HOME", std::nullopt);
  auto none = config_dir_path();
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "Could not determine config directory");
  // Without a folder, loading falls back quietly to the defaults, whereas saving must report the
  // error, since the author's input would be lost.
  expect_defaults(load_llm_config());
  auto saved = save_llm_config(testing::config_for(LlmProvider::Custom, ""));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Could not determine config directory");
}

TEST_F(Settings, NoFileGivesTheDefaultsAndIsNotConfigured) {
  expect_defaults(load_llm_config());
  // The default provider is OpenAi with an empty key, and that pair is not usable.
  EXPECT_FALSE(is_llm_configured());
  EXPECT_FALSE(std::filesystem::exists(settings_dir())) << "loading must create nothing";
}

TEST_F(Settings, FilesThatDoNotReadAsTheRecordGiveAllDefaults) {
  // Most of these name custom and llama3, so a reader that kept the good fields and defaulted the
  // bad one would fail the comparison. Note that 4096.0 is refused although its value is whole,
  // and that a null baseUrl is not the same as an absent one.
  const char* bad[] = {
      "not json",
      R"({"provider":"custom","model":"llama3"})",                                 // no apiKey
      R"({"provider":"custom","apiKey":"","model":"llama3","maxTokens":-1})",      // negative
      R"({"provider":"custom","apiKey":"","model":"llama3","maxTokens":4096.0})",  // float
      R"({"provider":"OpenAI","apiKey":"","model":"llama3"})",                     // case
      R"({"provider":"custom","apiKey":"","model":"llama3","baseUrl":null})",
      R"({"provider":"custom","apiKey":"","model":"a","model":"b"})",  // duplicate
      "{\"provider\":\"custom\",\"apiKey\":\"\",\"model\":\"\xff\"}",  // not UTF-8
      R"({"provider":"custom","apiKey":"","model":"llama3"} x)",
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    write_file(settings_file(), text);
    expect_defaults(load_llm_config());
  }
}

TEST_F(Settings, AbsentBaseUrlAndMaxTokensTakeTheirDefaults) {
  // Provider, key and model are enough for a readable file, and unknown fields are skipped. An
  // empty key does not prevent use here because the provider is Custom.
  write_file(settings_file(), R"({"provider":"custom","apiKey":"","model":"llama3","extra":1})");
  LlmConfig c = load_llm_config();
  EXPECT_EQ(c.provider, LlmProvider::Custom);
  EXPECT_EQ(c.model, "llama3");
  EXPECT_EQ(c.base_url, "");
  EXPECT_EQ(c.max_tokens, 2048u);
  EXPECT_TRUE(is_llm_configured());
}

// Two conditions decide: the model must not be empty, and neither may the key unless the provider
// is Custom. Nothing is trimmed, so a model of one space counts as given.
TEST_F(Settings, WhichSettingsAreUsable) {
  struct Case {
    LlmProvider provider;
    const char* key;
    const char* model;
    bool usable;
  };
  const Case cases[] = {
      {LlmProvider::Custom, "", "llama3", true},     {LlmProvider::OpenAi, "", "gpt-4o", false},
      {LlmProvider::Anthropic, "", "claude", false}, {LlmProvider::OpenAi, "k", "gpt-4o", true},
      {LlmProvider::Custom, "k", "", false},         {LlmProvider::Anthropic, "k", " ", true},
  };
  for (const auto& c : cases) {
    LlmConfig config = testing::config_for(c.provider, "", c.key);
    config.model = c.model;
    EXPECT_EQ(llm_config_is_usable(config), c.usable)
        << to_string(c.provider) << " '" << c.key << "' '" << c.model << "'";
  }
}

TEST_F(Settings, SavingWritesThePrettyFormOwnerOnly) {
  ASSERT_TRUE(save_llm_config(default_llm_config()).ok());
  EXPECT_EQ(read_file(settings_file()),
            "{\n  \"provider\": \"openai\",\n  \"apiKey\": \"\",\n  \"model\": \"gpt-4o-mini\",\n  "
            "\"baseUrl\": \"\",\n"
            "  \"maxTokens\": 2048\n}");
  // The modes are octal: 0700 lets only the owner enter the folder, 0600 lets only the owner read
  // and write the file.
  EXPECT_EQ(testing::mode_of(settings_dir()), 0700u);
  EXPECT_EQ(testing::mode_of(settings_file()), 0600u);
  EXPECT_FALSE(std::filesystem::exists(settings_dir() / "llm.key"))
      << "no key, no sealing key needed";
  // Nothing is validated on saving.
  LlmConfig odd{LlmProvider::Anthropic, "", "", "not an address", 0};
  ASSERT_TRUE(save_llm_config(odd).ok());
  LlmConfig back = load_llm_config();
  EXPECT_EQ(back.base_url, "not an address");
  EXPECT_EQ(back.max_tokens, 0u);
}

TEST_F(Settings, TheKeyIsSealedOnDiskAndUnsealedOnLoading) {
  const std::string key = "sk-live-0123456789abcdef";
  ASSERT_TRUE(save_llm_config(testing::config_for(LlmProvider::OpenAi, "", key)).ok());
  const std::string text = read_file(settings_file());
  EXPECT_EQ(text.find(key), std::string::npos) << text;
  // Looks for a piece of the key as well, so that a shortened or partly sealed copy would also be
  // noticed.
  EXPECT_EQ(text.find("0123456789"), std::string::npos);
  EXPECT_EQ(load_llm_config().api_key, key);
  // The sealing key: its own file, owner only, made once.
  const auto key_file = settings_dir() / "llm.key";
  EXPECT_EQ(testing::mode_of(key_file), 0600u);
  // The second save must reuse this file. A new sealing key for each save would make text sealed
  // earlier unreadable.
  const std::string user_key = read_file(key_file);
  ASSERT_TRUE(save_llm_config(testing::config_for(LlmProvider::OpenAi, "", "other-key")).ok());
  EXPECT_EQ(read_file(key_file), user_key);
  EXPECT_EQ(load_llm_config().api_key, "other-key");
  // Two seals of one key differ (fresh nonce), so the file tells nothing.
  auto k = user_seal_key(settings_dir(), false);
  ASSERT_TRUE(k.ok());
  EXPECT_NE(seal_api_key("same", *k).value(), seal_api_key("same", *k).value());
}

// Two cases that end differently: text that is not in sealed form is taken as the key itself,
// while sealed text that cannot be opened loads as an empty key.
TEST_F(Settings, AStoredKeyThatDoesNotUnsealIsTakenAsTheKey) {
  // A hand-written plain key, and a key sealed for another user key.
  write_file(settings_file(), R"({"provider":"openai","apiKey":"sk-plain","model":"gpt-4o"})");
  EXPECT_EQ(load_llm_config().api_key, "sk-plain");
  // Loading alone leaves the plain key in the file; this round trip through load and save is what
  // replaces it by sealed text.
  ASSERT_TRUE(save_llm_config(load_llm_config()).ok());
  EXPECT_EQ(read_file(settings_file()).find("sk-plain"), std::string::npos)
      << "the next save seals it";
  EXPECT_EQ(load_llm_config().api_key, "sk-plain");

  // Sealed under another user key: sealed text is never a key.
  const std::string foreign = seal_api_key("sk-foreign", std::string(32, 'x')).value();
  write_file(settings_file(),
             R"({"provider":"openai","apiKey":")" + foreign + R"(","model":"gpt-4o"})");
  EXPECT_EQ(load_llm_config().api_key, "");
  EXPECT_FALSE(is_llm_configured());
}

// What becomes of a saved key when its sealing key file is removed, damaged
// or replaced, and when the right file is put back.
class SealingKeyLost : public Settings {
 protected:
  const std::string key_ = "sk-live-0123456789abcdef";
  std::filesystem::path key_file() const { return settings_dir() / "llm.key"; }
  std::string good_key_file_;

  void SetUp() override {
    ASSERT_TRUE(save_llm_config_from_page(testing::config_for(LlmProvider::OpenAi, "", key_)).ok());
    good_key_file_ = read_file(key_file());
  }
  void put_back() const { write_file(key_file(), good_key_file_); }

  // The action receives the fixture as a parameter because the list is built by a static function,
  // which has no object of its own.
  struct Damage {
    const char* name;
    std::function<void(const SealingKeyLost&)> apply;
  };
  // Ranges from no file at all to a file holding another key. The tests that loop over this list
  // expect the same result for each entry.
  static std::vector<Damage> damages() {
    return {
        {"removed", [](const SealingKeyLost& t) { std::filesystem::remove(t.key_file()); }},
        {"damaged", [](const SealingKeyLost& t) { write_file(t.key_file(), "not a key"); }},
        {"cut short",
         [](const SealingKeyLost& t) {
           write_file(t.key_file(), t.good_key_file_.substr(0, t.good_key_file_.size() / 2));
         }},
        {"another key",
         [](const SealingKeyLost& t) {
           write_file(t.key_file(), "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWY=");
         }},
    };
  }
};

TEST_F(SealingKeyLost, TheSealedTextIsNoKeyAndTheRightFileBringsTheKeyBack) {
  // Holds the sealed key as SetUp saved it, for resetting the settings file at the end of a round.
  const std::string sealed_file = read_file(settings_file());
  for (const auto& damage : damages()) {
    SCOPED_TRACE(damage.name);
    damage.apply(*this);
    EXPECT_EQ(load_llm_config().api_key, "");
    EXPECT_FALSE(is_llm_configured());
    // With an empty key alone, the page could not tell "never entered" from "can no longer be
    // read"; the extra flag makes that difference.
    const std::string shown = to_compact_json(llm_config_for_page(load_llm_config()));
    EXPECT_NE(shown.find(R"("apiKey":"")"), std::string::npos) << shown;
    EXPECT_NE(shown.find(R"("apiKeyUnreadable":true)"), std::string::npos) << shown;

    // Loading has not rewritten the settings, so the sealed text is still there and opens again
    // with its own key.
    put_back();
    EXPECT_EQ(load_llm_config().api_key, key_);
    EXPECT_TRUE(is_llm_configured());
    // Once the key reads, the flag is left out of the JSON altogether, not sent as false.
    EXPECT_EQ(to_compact_json(llm_config_for_page(load_llm_config())).find("apiKeyUnreadable"),
              std::string::npos);
    write_file(settings_file(), sealed_file);
  }
}

TEST_F(SealingKeyLost, SavingTheEmptyKeyClearsAKeyThatNoLongerUnseals) {
  const std::string sealed_file = read_file(settings_file());
  for (const auto& damage : damages()) {
    SCOPED_TRACE(damage.name);
    damage.apply(*this);
    // The author goes over to a local service that needs no key; the page
    // sends the empty key field.
    LlmConfig keyless = testing::config_for(LlmProvider::Custom, "http://127.0.0.1:11434", "");
    ASSERT_TRUE(save_llm_config_from_page(keyless).ok());
    EXPECT_TRUE(is_llm_configured());
    EXPECT_EQ(load_llm_config().api_key, "");
    EXPECT_EQ(to_compact_json(llm_config_for_page(load_llm_config())).find("apiKeyUnreadable"),
              std::string::npos);
    // The space after the colon is right here: the file has the pretty form, while the page
    // receives compact JSON.
    EXPECT_NE(read_file(settings_file()).find(R"("apiKey": "")"), std::string::npos)
        << read_file(settings_file());
    // The old key does not come back with its sealing key either.
    put_back();
    // The sealed text was overwritten by the save, so the returned sealing key has nothing left to
    // open.
    EXPECT_EQ(load_llm_config().api_key, "");
    EXPECT_TRUE(is_llm_configured());
    // Together with put_back() this returns both files to their state after SetUp, so the next
    // kind of damage does not build on this one.
    write_file(settings_file(), sealed_file);
  }
}

TEST_F(SealingKeyLost, TheMaskOfAKeyThatNoLongerUnsealsIsRefused) {
  // Taken before any damage, while the key still reads: eight bullets and the last four
  // characters, "cdef".
  const std::string mask = llm_config_for_page(load_llm_config()).api_key;
  const std::string sealed_file = read_file(settings_file());
  for (const auto& damage : damages()) {
    SCOPED_TRACE(damage.name);
    damage.apply(*this);
    // A dialog opened while the key could still be read sends its mask.
    auto saved = save_llm_config_from_page(testing::config_for(LlmProvider::OpenAi, "", mask));
    // A mask only refers to the stored key, and there is none to be read now. Accepting it would
    // save the bullets as a key or destroy the sealed text, so the save fails and the file must
    // stay byte for byte the same.
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "The saved API key can no longer be read and must be entered again.");
    EXPECT_EQ(read_file(settings_file()), sealed_file);
    put_back();
    EXPECT_EQ(load_llm_config().api_key, key_);
  }
  // Nor does a mask stand for a key that is not the stored one.
  auto stale = save_llm_config_from_page(
      testing::config_for(LlmProvider::OpenAi, "",
                          "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2"
                          "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2zzzz"));
  ASSERT_FALSE(stale.ok());
  EXPECT_EQ(stale.error(), "The saved API key has changed; enter the key again.");
  EXPECT_EQ(load_llm_config().api_key, key_);
}

TEST_F(SealingKeyLost, ANewKeyIsSavedAndADamagedKeyFileIsMovedAside) {
  // Unlike a mask, a new key does not need the old one, so the save may start afresh with another
  // sealing key.
  write_file(key_file(), "not a key");
  ASSERT_TRUE(
      save_llm_config_from_page(testing::config_for(LlmProvider::OpenAi, "", "sk-new-key")).ok());
  EXPECT_EQ(load_llm_config().api_key, "sk-new-key");
  EXPECT_TRUE(is_llm_configured());
  std::vector<std::string> aside;
  for (const auto& e : std::filesystem::directory_iterator(settings_dir())) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("llm.key.damaged-")) aside.push_back(read_file(e.path()));
  }
  // Exactly one copy, holding the old bytes, so a file damaged by accident can still be examined
  // or repaired.
  EXPECT_EQ(aside, std::vector<std::string>{"not a key"});
  EXPECT_EQ(testing::mode_of(key_file()), 0600u);
  EXPECT_NE(read_file(key_file()), good_key_file_);

  // A removed key file: the new key gets a new sealing key.
  std::filesystem::remove(key_file());
  ASSERT_TRUE(
      save_llm_config_from_page(testing::config_for(LlmProvider::OpenAi, "", "sk-third")).ok());
  EXPECT_EQ(load_llm_config().api_key, "sk-third");
}

TEST_F(Settings, ThePageSeesOnlyAMaskAndTheMaskKeepsTheKey) {
  // No key gives no bullets, so an empty field on the page means that nothing is stored.
  EXPECT_EQ(masked_api_key(""), "");
  // Eight bullets of three UTF-8 bytes each, whatever the length of the key, so the mask does not
  // give that length away.
  const std::string bullets =
      "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2\xE2\x80"
      "\xA2";
  EXPECT_EQ(masked_api_key("short-key"), bullets) << "a short key shows no characters";
  // This key has 19 characters and shows its last four; the nine of "short-key" above are too few
  // for that.
  EXPECT_EQ(masked_api_key("sk-abcdefghijklmnop"), bullets + "mnop");

  const std::string key = "sk-abcdefghijklmnop";
  ASSERT_TRUE(save_llm_config_from_page(testing::config_for(LlmProvider::OpenAi, "", key)).ok());
  const LlmConfigForPage answer = llm_config_for_page(load_llm_config());
  EXPECT_EQ(answer.api_key, bullets + "mnop");
  EXPECT_EQ(to_compact_json(answer).find("abcdefghijkl"), std::string::npos);
  // Builds what the dialog would send: the stored settings with the mask in place of the key.
  LlmConfig shown = load_llm_config();
  shown.api_key = answer.api_key;

  // The dialog sends the mask back with another model: the key stays.
  shown.model = "gpt-4.1";
  // The mask matches the one made from the stored key, so that key is kept while the other fields
  // are saved. Storing the field as sent would turn the key into bullets.
  ASSERT_TRUE(save_llm_config_from_page(shown).ok());
  EXPECT_EQ(load_llm_config().api_key, key);
  EXPECT_EQ(load_llm_config().model, "gpt-4.1");
  // A new key replaces it; the empty key clears it.
  shown.api_key = "sk-new";
  ASSERT_TRUE(save_llm_config_from_page(shown).ok());
  EXPECT_EQ(load_llm_config().api_key, "sk-new");
  // An empty field means "remove the key", not "unchanged"; only the mask stands for unchanged.
  shown.api_key = "";
  ASSERT_TRUE(save_llm_config_from_page(shown).ok());
  EXPECT_EQ(load_llm_config().api_key, "");
  EXPECT_EQ(llm_config_for_page(load_llm_config()).api_key, "");
}

TEST_F(Settings, SaveErrorsNameTheirStep) {
  // A file where the folder should be.
  write_file(root() / "config", "x");
  auto saved = save_llm_config(default_llm_config());
  ASSERT_FALSE(saved.ok());
  // The prefix names the step that failed; the text after it depends on the system, so it is not
  // compared.
  EXPECT_TRUE(saved.error().starts_with("Failed to create config dir: ")) << saved.error();
}

}  // namespace
}  // namespace korvi::llm
