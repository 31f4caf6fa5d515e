/*
 * Makes a repeatable book in memory, writes it to disk as a project and sends commands to that
 * project. make_novel produces chapters of plain blocks; write_project turns each chapter into a
 * JSON document and lists it in the project file. novel_project_in_temp_home does both once per
 * process and also changes the environment, so a benchmark that depends on the temporary home has
 * to call it before its first command. call_on_project then takes the project folder and hands
 * back the command's answer. The functions are inline, so more than one source file can include
 * them.
 */
#pragma once
// The benchmarks' 100,000-word novel: 30 chapters with headings, italics,
// scene breaks and block quotes, after a title page, written as a project.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <stdlib.h>

#include "base/json_text.hpp"
#include "commands/dispatch.hpp"

namespace korvi::bench {

namespace fs = std::filesystem;

inline constexpr int k_chapters = 30;
// A target, not an exact count: integer division gives 3,333 words to each of the 30 chapters,
// 99,990 together, before the small excess that make_novel allows.
inline constexpr int k_words = 100000;

// The novel as plain blocks, from which every form is written.
struct Block {
  // Blocks are made with braces as kind and then runs, so the order of these two members matters.
  // A scene break has no runs.
  enum Kind { heading, paragraph, scene_break, quote } kind;
  // Runs of text; odd runs are italic.
  std::vector<std::string> runs;
};
struct Chapter {
  // Kept apart from the blocks: document_json does not write it, and write_project puts it in the
  // spine.
  std::string title;
  std::vector<Block> blocks;
};

inline std::vector<Chapter> make_novel() {
  static const char* words[] = {
      "the",     "river",   "ran",    "cold",     "beneath", "old",     "stone",   "bridges",
      "and",     "she",     "waited", "for",      "morning", "light",   "that",    "never",
      "came",    "quite",   "as",     "promised", "while",   "gulls",   "wheeled", "over",
      "harbour", "roofs",   "whose",  "slates",   "shone",   "with",    "rain",    "he",
      "said",    "nothing", "at",     "first",    "then",    "laughed", "softly",  "into"};
  // The fixed seed gives the same novel on every run. The standard fixes the generator's sequence
  // but not how the distributions use it, so another standard library may produce a different
  // text.
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(words) - 1);
  std::uniform_int_distribution<int> length(40, 140);
  const int per_chapter = k_words / k_chapters;
  std::vector<Chapter> novel;
  for (int c = 1; c <= k_chapters; ++c) {
    Chapter ch;
    ch.title = "Chapter " + std::to_string(c);
    ch.blocks.push_back({Block::heading, {"Part of the Night " + std::to_string(c)}});
    int written = 0;
    int paragraphs = 0;
    while (written < per_chapter) {
      // Counting from zero, blocks 9, 26, 43 and so on are quotes.
      Block b{paragraphs % 17 == 9 ? Block::quote : Block::paragraph, {}};
      std::string run;
      // Shortens the last block to the words still needed. With 3,300 written and a length of 90,
      // n is 33; the italic phrase of a paragraph adds two more, so the chapter ends at 3,335.
      const int n = std::min(length(rng), per_chapter - written);
      for (int w = 0; w < n; ++w) {
        if (w == n / 2 && b.kind == Block::paragraph) {  // an italic phrase mid-paragraph
          // The run so far ends in a space and the next one starts with one, so the italic phrase
          // itself has none at its edges. The two extra words are counted here because n covers
          // only the plain ones: 40 gives 42.
          b.runs.push_back(run);
          b.runs.push_back(std::string(words[pick(rng)]) + " " + words[pick(rng)]);
          run = " ";
          written += 2;
        }
        run += words[pick(rng)];
        run += w + 1 == n ? "." : " ";
      }
      b.runs.push_back(run);
      // Taken after the last push_back, since a growing vector may move its strings and leave the
      // reference dangling.
      std::string& opening = b.runs.front();
      opening[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(opening[0])));
      written += n;
      ch.blocks.push_back(std::move(b));
      // Quotes count too, so a break follows the 12th, 24th and 36th block of text.
      if (++paragraphs % 12 == 0) ch.blocks.push_back({Block::scene_break, {}});
    }
    novel.push_back(std::move(ch));
  }
  return novel;
}

// The result includes the surrounding quotes and any escapes, so callers add none of their own.
inline std::string json_string(const std::string& s) {
  return korvi::json::json_to_compact_string(korvi::json::Value(s));
}

inline std::string document_json(const Chapter& ch) {
  std::string out = R"({"type":"doc","content":[)";
  bool first = true;
  for (const Block& b : ch.blocks) {
    if (!first) out += ',';
    first = false;
    std::string inline_runs;
    for (std::size_t i = 0; i < b.runs.size(); ++i) {
      if (i) inline_runs += ',';
      inline_runs += R"({"type":"text",)";
      if (i % 2 == 1) inline_runs += R"("marks":[{"type":"italic"}],)";
      inline_runs += R"("text":)" + json_string(b.runs[i]) + "}";
    }
    switch (b.kind) {
      case Block::heading:
        out += R"({"type":"heading","attrs":{"level":2},"content":[)" + inline_runs + "]}";
        break;
      case Block::paragraph:
        out += R"({"type":"paragraph","content":[)" + inline_runs + "]}";
        break;
      // The text sits in a paragraph inside the quote, which is why two levels are closed.
      case Block::quote:
        out += R"({"type":"blockquote","content":[{"type":"paragraph","content":[)" + inline_runs +
               "]}]}";
        break;
      case Block::scene_break:
        out += R"({"type":"horizontalRule"})";
        break;
    }
  }
  return out + "]}";
}

inline void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // function returns. Binary mode keeps line ends as they are.
  std::ofstream(path, std::ios::binary) << text;
}

// Writes the project; returns its folder.
inline fs::path write_project(const fs::path& root, const std::vector<Chapter>& novel) {
  const fs::path project = root / "novel";
  // The title page comes first, so each chapter can start with a comma without a test.
  std::string spine = R"([{"type":"front-matter","file":"title-page","title":"Title Page"})";
  for (std::size_t i = 0; i < novel.size(); ++i) {
    // Pads to two digits: index 0 gives "01-chapter" and index 9 gives "10-chapter". The spine
    // holds the name without ".json".
    const std::string file = (i < 9 ? "0" : "") + std::to_string(i + 1) + "-chapter";
    spine += R"(,{"type":"chapter","file":")" + file + R"(","title":)" +
             json_string(novel[i].title) + "}";
    write_file(project / "chapters" / (file + ".json"), document_json(novel[i]));
  }
  spine += "]";
  write_file(
      project / "front-matter" / "title-page.json",
      R"({"type":"doc","content":[{"type":"heading","attrs":{"level":1},"content":[{"type":"text","text":"The River at Night"}]}]})");
  write_file(
      project / "korvi.json",
      R"({"version":"1","title":"The River at Night","author":{"name":"Ann Author","bio":""},"series":null,)"
      R"("spine":)" +
          spine +
          R"(,"theme":"classic","trimSize":"us-trade",)"
          R"("created":"2026-01-01T00:00:00+00:00","modified":"2026-01-01T00:00:00+00:00"})");
  return project;
}

// The novel as a project in a fresh temporary folder that is also the home
// and the settings folder, made once per run.
inline const fs::path& novel_project_in_temp_home() {
  static const fs::path project = [] {
    // An array and not a pointer to a literal, because mkdtemp overwrites the six X characters in
    // place.
    char tmpl[] = "/tmp/korvi-bench-novel-XXXXXX";
    const fs::path root = ::mkdtemp(tmpl);
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    ::setenv("KORVI_KEY_STORE", "file", 1);
    return write_project(root, make_novel());
  }();
  return project;
}

// Calls `command` with {projectPath} through the command table, as the page
// does; false, with the error text in `answer`, for a rejection.
inline bool call_on_project(const char* command, const fs::path& project, std::string& answer) {
  json::Value args;
  args["projectPath"] = project.string();
  bool ok = false;
  // The callback fills local variables by reference, and ok is read as soon as invoke returns.
  // This fits only commands that answer before then; ok stays false if no answer has come.
  commands::invoke(
      command, args,
      [&](commands::Answer a) {
        ok = a.ok;
        answer = std::move(a.json);
      },
      nullptr);
  return ok;
}

}  // namespace korvi::bench
