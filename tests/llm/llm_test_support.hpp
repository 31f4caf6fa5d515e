#pragma once
// A fresh home and settings folder per test (the sealing key always in its
// file, never in a keyring), small books written straight to disk, and
// settings that point at the fake LLM service.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/llm_config.hpp"
#include "model/manifest.hpp"
#include "support/files.hpp"
#include "support/temp_home.hpp"

namespace korvi::testing {

class LlmTest : public ::testing::Test {
 protected:
  LlmTest()
      : root_(root_dir_.path()),
        home_("HOME", root_.string()),
        xdg_("XDG_CONFIG_HOME", (root_ / "config").string()),
        key_store_("KORVI_KEY_STORE", "file") {}

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path settings_dir() const { return root_ / "config" / "korvi"; }
  std::filesystem::path settings_file() const { return settings_dir() / "llm.json"; }

  // A project folder with a manifest of `spine` and one document per entry
  // (nullptr: the section file is left out).
  std::filesystem::path make_book(const std::vector<std::pair<SpineEntry, const char*>>& sections,
                                  const std::string& name = "book") const {
    const auto dir = root_ / name;
    ProjectManifest m;
    m.version = "1";
    m.title = "Book";
    m.created = m.modified = "2026-01-01T00:00:00+00:00";
    for (const auto& [entry, document] : sections) {
      m.spine.push_back(entry);
      if (document == nullptr) continue;
      const char* folder = entry.type == SpineEntryType::Chapter       ? "chapters"
                           : entry.type == SpineEntryType::FrontMatter ? "front-matter"
                                                                       : "back-matter";
      write_file(dir / folder / (entry.file + ".json"), document);
    }
    write_file(dir / "korvi.json", to_pretty_json(m));
    return dir;
  }

 private:
  TempDir root_dir_;
  std::filesystem::path root_;
  ScopedEnv home_;
  ScopedEnv xdg_;
  ScopedEnv key_store_;
};

// A document of paragraphs, each holding one text run.
inline std::string paragraphs_doc(const std::vector<std::string>& texts) {
  std::string out = R"({"type":"doc","content":[)";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) out += ',';
    out += R"({"type":"paragraph","content":[{"type":"text","text":")" + texts[i] + R"("}]})";
  }
  return out + "]}";
}

inline LlmConfig config_for(LlmProvider provider, const std::string& base_url,
                            const std::string& key = "sk-test") {
  LlmConfig c;
  c.provider = provider;
  c.api_key = key;
  c.model = "test-model";
  c.base_url = base_url;
  c.max_tokens = 2048;
  return c;
}

}  // namespace korvi::testing
