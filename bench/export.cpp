// Export of a 100,000-word novel (30 chapters with headings, italics, scene
// breaks and block quotes) as EPUB and as PDF, through the command table as
// the page calls it.
//
//   bench_export [benchmark flags]
//   bench_export --write-manuscript DIR   writes the same novel as a project,
//                                         as Markdown (novel.md) and as HTML
//                                         (novel.html) for export_compare.sh
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "commands/dispatch.hpp"
#include "base/json_text.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int k_chapters = 30;
constexpr int k_words = 100000;

// The novel as plain blocks, from which every form is written.
struct Block {
  enum Kind { heading, paragraph, scene_break, quote } kind;
  // Runs of text; odd runs are italic.
  std::vector<std::string> runs;
};
struct Chapter {
  std::string title;
  std::vector<Block> blocks;
};

std::vector<Chapter> make_novel() {
  static const char* words[] = {
      "the",   "river", "ran",    "cold",   "beneath", "old",   "stone",  "bridges", "and",   "she",
      "waited", "for",  "morning", "light", "that",    "never", "came",   "quite",   "as",    "promised",
      "while", "gulls", "wheeled", "over",  "harbour", "roofs", "whose",  "slates",  "shone", "with",
      "rain",  "he",    "said",    "nothing", "at",    "first", "then",   "laughed", "softly", "into"};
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
      Block b{paragraphs % 17 == 9 ? Block::quote : Block::paragraph, {}};
      std::string run;
      const int n = std::min(length(rng), per_chapter - written);
      for (int w = 0; w < n; ++w) {
        if (w == n / 2 && b.kind == Block::paragraph) {  // an italic phrase mid-paragraph
          b.runs.push_back(run);
          b.runs.push_back(std::string(words[pick(rng)]) + " " + words[pick(rng)]);
          run = " ";
          written += 2;
        }
        run += words[pick(rng)];
        run += w + 1 == n ? "." : " ";
      }
      b.runs.push_back(run);
      std::string& opening = b.runs.front();
      opening[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(opening[0])));
      written += n;
      ch.blocks.push_back(std::move(b));
      if (++paragraphs % 12 == 0) ch.blocks.push_back({Block::scene_break, {}});
    }
    novel.push_back(std::move(ch));
  }
  return novel;
}

std::string json_string(const std::string& s) {
  return korvi::json::json_to_compact_string(korvi::json::Value(s));
}

std::string document_json(const Chapter& ch) {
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
      case Block::quote:
        out += R"({"type":"blockquote","content":[{"type":"paragraph","content":[)" + inline_runs + "]}]}";
        break;
      case Block::scene_break:
        out += R"({"type":"horizontalRule"})";
        break;
    }
  }
  return out + "]}";
}

void write_file(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// Writes the project; returns its folder.
fs::path write_project(const fs::path& root, const std::vector<Chapter>& novel) {
  const fs::path project = root / "novel";
  std::string spine = R"([{"type":"front-matter","file":"title-page","title":"Title Page"})";
  for (std::size_t i = 0; i < novel.size(); ++i) {
    const std::string file = (i < 9 ? "0" : "") + std::to_string(i + 1) + "-chapter";
    spine += R"(,{"type":"chapter","file":")" + file + R"(","title":)" + json_string(novel[i].title) + "}";
    write_file(project / "chapters" / (file + ".json"), document_json(novel[i]));
  }
  spine += "]";
  write_file(project / "front-matter" / "title-page.json",
             R"({"type":"doc","content":[{"type":"heading","attrs":{"level":1},"content":[{"type":"text","text":"The River at Night"}]}]})");
  write_file(project / "korvi.json",
             R"({"version":"1","title":"The River at Night","author":{"name":"Ann Author","bio":""},"series":null,)"
             R"("spine":)" + spine + R"(,"theme":"classic","trimSize":"us-trade",)"
             R"("created":"2026-01-01T00:00:00+00:00","modified":"2026-01-01T00:00:00+00:00"})");
  return project;
}

std::string html_escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

void write_markdown_and_html(const fs::path& dir, const std::vector<Chapter>& novel) {
  std::string md = "---\ntitle: The River at Night\nauthor: Ann Author\nlang: en\n---\n\n";
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>The River at Night</title>"
      "<style>@page { size: 6in 9in; margin: 20mm 18mm 20mm 22mm; } body { font-family: serif; font-size: 11pt; "
      "line-height: 1.4; } h1 { page-break-before: always; text-align: center; } p { margin: 0; text-indent: 1.5em; }"
      " hr { border: none; text-align: center; } hr::after { content: '* * *'; }</style></head><body>\n"
      "<h1 class=\"title\">The River at Night</h1><p>Ann Author</p>\n";
  for (const Chapter& ch : novel) {
    md += "# " + ch.title + "\n\n";
    html += "<h1>" + html_escape(ch.title) + "</h1>\n";
    for (const Block& b : ch.blocks) {
      std::string mdt, ht;
      for (std::size_t i = 0; i < b.runs.size(); ++i) {
        mdt += i % 2 ? "*" + b.runs[i] + "*" : b.runs[i];
        ht += i % 2 ? "<em>" + html_escape(b.runs[i]) + "</em>" : html_escape(b.runs[i]);
      }
      switch (b.kind) {
        case Block::heading: md += "## " + mdt + "\n\n"; html += "<h2>" + ht + "</h2>\n"; break;
        case Block::paragraph: md += mdt + "\n\n"; html += "<p>" + ht + "</p>\n"; break;
        case Block::quote: md += "> " + mdt + "\n\n"; html += "<blockquote><p>" + ht + "</p></blockquote>\n"; break;
        case Block::scene_break: md += "* * *\n\n"; html += "<hr>\n"; break;
      }
    }
  }
  html += "</body></html>\n";
  write_file(dir / "novel.md", md);
  write_file(dir / "novel.html", html);
}

// A project of the novel in a fresh folder, made once per run.
const fs::path& novel_project() {
  static const fs::path project = [] {
    char tmpl[] = "/tmp/korvi-bench-export-XXXXXX";
    const fs::path root = ::mkdtemp(tmpl);
    ::setenv("HOME", (root / "home").c_str(), 1);
    return write_project(root, make_novel());
  }();
  return project;
}

void run_export(benchmark::State& state, const char* command) {
  korvi::json::Value args;
  args["projectPath"] = novel_project().string();
  std::uint64_t size = 0;
  for (auto _ : state) {
    bool ok = false;
    std::string answer;
    korvi::commands::invoke(command, args, [&](korvi::commands::Answer a) { ok = a.ok; answer = std::move(a.json); },
                            nullptr);
    if (!ok) {
      state.SkipWithError(answer.c_str());
      return;
    }
    size = korvi::json::parse_json(answer).value().find("sizeBytes")->as_u64();
  }
  state.counters["bytes"] = static_cast<double>(size);
}

void BM_ExportEpub(benchmark::State& state) { run_export(state, "export_epub"); }
void BM_ExportPdf(benchmark::State& state) { run_export(state, "export_pdf"); }
BENCHMARK(BM_ExportEpub)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-manuscript") == 0) {
    const fs::path dir = argv[2];
    const auto novel = make_novel();
    const fs::path project = write_project(dir, novel);
    write_markdown_and_html(dir, novel);
    std::cout << project.string() << "\n";
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
