#pragma once
// A fresh home and settings folder per test (the sealing key always in its
// file, never in a keyring), small books written straight to disk, and
// settings that point at the fake LLM service.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/llm_config.hpp"
#include "model/manifest.hpp"

namespace korvi::testing {

class ScopedEnvVar {
 public:
  ScopedEnvVar(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = std::string(old);
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  ~ScopedEnvVar() {
    if (old_) ::setenv(name_.c_str(), old_->c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  ScopedEnvVar(const ScopedEnvVar&) = delete;
  ScopedEnvVar& operator=(const ScopedEnvVar&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

inline std::filesystem::path make_temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvi-llm-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline unsigned mode_of(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

class LlmTest : public ::testing::Test {
 protected:
  LlmTest()
      : root_(make_temp_dir()),
        home_("HOME", root_.string()),
        xdg_("XDG_CONFIG_HOME", (root_ / "config").string()),
        key_store_("KORVI_KEY_STORE", "file") {}
  ~LlmTest() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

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
  std::filesystem::path root_;
  ScopedEnvVar home_;
  ScopedEnvVar xdg_;
  ScopedEnvVar key_store_;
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

inline LlmConfig config_for(LlmProvider provider, const std::string& base_url, const std::string& key = "sk-test") {
  LlmConfig c;
  c.provider = provider;
  c.api_key = key;
  c.model = "test-model";
  c.base_url = base_url;
  c.max_tokens = 2048;
  return c;
}

}  // namespace korvi::testing
