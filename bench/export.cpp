// Export of a 100,000-word novel (30 chapters with headings, italics, scene
// breaks and block quotes) as EPUB and as PDF, through the command table as
// the page calls it; and the PDF of a book whose one section holds 2, 5 and
// 10 MB of the novel's text (the time per MB says whether it grows
// linearly).
//
//   bench_export [benchmark flags]        (--benchmark_filter=LongSection for those alone)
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

#include "base/json_text.hpp"
#include "commands/dispatch.hpp"
#include "novel_project.hpp"

namespace {

namespace fs = std::filesystem;
using namespace korvi::bench;

// Appends to a new string in a single walk, so the ampersand that opens an entity it has just
// written is not escaped a second time. Quotes and the greater-than sign pass through unchanged,
// so the result suits element text but not attribute values.
std::string html_escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else
      out += c;
  }
  return out;
}

// Builds both texts in one pass over the same blocks, so the two files hold the same words in the
// same order. The Markdown side escapes nothing, which works because make_novel uses only letters,
// digits, spaces and full stops; a word with an asterisk in it could change the formatting.
void write_markdown_and_html(const fs::path& dir, const std::vector<Chapter>& novel) {
  std::string md = "---\ntitle: The River at Night\nauthor: Ann Author\nlang: en\n---\n\n";
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>The River at "
      "Night</title>"
      "<style>@page { size: 6in 9in; margin: 20mm 18mm 20mm 22mm; } body { font-family: serif; "
      "font-size: 11pt; "
      "line-height: 1.4; } h1 { page-break-before: always; text-align: center; } p { margin: 0; "
      "text-indent: 1.5em; }"
      " hr { border: none; text-align: center; } hr::after { content: '* * *'; "
      "}</style></head><body>\n"
      "<h1 class=\"title\">The River at Night</h1><p>Ann Author</p>\n";
  for (const Chapter& ch : novel) {
    md += "# " + ch.title + "\n\n";
    html += "<h1>" + html_escape(ch.title) + "</h1>\n";
    for (const Block& b : ch.blocks) {
      std::string mdt, ht;
      for (std::size_t i = 0; i < b.runs.size(); ++i) {
        // The runs "The old ", "cold rain" and " came." join to "The old *cold rain* came." The
        // outer spaces must stay in the plain neighbours, because Markdown does not open emphasis
        // with an asterisk that a space follows.
        mdt += i % 2 ? "*" + b.runs[i] + "*" : b.runs[i];
        ht += i % 2 ? "<em>" + html_escape(b.runs[i]) + "</em>" : html_escape(b.runs[i]);
      }
      switch (b.kind) {
        case Block::heading:
          md += "## " + mdt + "\n\n";
          html += "<h2>" + ht + "</h2>\n";
          break;
        case Block::paragraph:
          md += mdt + "\n\n";
          html += "<p>" + ht + "</p>\n";
          break;
        case Block::quote:
          md += "> " + mdt + "\n\n";
          html += "<blockquote><p>" + ht + "</p></blockquote>\n";
          break;
        case Block::scene_break:
          md += "* * *\n\n";
          html += "<hr>\n";
          break;
      }
    }
  }
  html += "</body></html>\n";
  write_file(dir / "novel.md", md);
  write_file(dir / "novel.html", html);
}

// Keeps the size from the last round's answer for the counter. A rejected call ends the run before
// the counter is set and shows the answer's text as the error.
void run_export(benchmark::State& state, const char* command) {
  std::uint64_t size = 0;
  for (auto _ : state) {
    std::string answer;
    if (!call_on_project(command, novel_project_in_temp_home(), answer)) {
      state.SkipWithError(answer.c_str());
      return;
    }
    size = korvi::json::parse_json(answer).value().find("sizeBytes")->as_u64();
  }
  state.counters["bytes"] = static_cast<double>(size);
}

// A project in the novel's temporary home whose one chapter holds the
// novel's paragraphs again and again, up to `megabytes` of text.
fs::path long_section_project(int megabytes) {
  // The parent of the shared project is the temporary folder itself, so a size of 5 lands in
  // long-5/novel beside it. A project already written there is used again.
  const fs::path home = novel_project_in_temp_home().parent_path();
  const fs::path root = home / ("long-" + std::to_string(megabytes));
  if (fs::exists(root / "novel")) return root / "novel";
  const std::vector<Chapter> novel = make_novel();
  Chapter section{"One Long Night", {}};
  std::size_t bytes = 0;
  // The cast comes before the multiplication so that the product is computed in size_t, not int.
  // For 2 the target is 2,097,152 bytes.
  const std::size_t wanted = static_cast<std::size_t>(megabytes) * 1024 * 1024;
  while (bytes < wanted) {
    for (const Chapter& ch : novel) {
      for (const Block& b : ch.blocks) {
        // Leaves only the inner loop; the remaining chapters then stop at their first block and
        // the while condition ends the filling. Only the text of runs counts, not the JSON around
        // it, so the total passes the target by less than one block.
        if (bytes >= wanted) break;
        section.blocks.push_back(b);
        for (const std::string& run : b.runs) bytes += run.size();
      }
    }
  }
  return write_project(root, {section});
}

// The project is written before the timed loop, so only the export call is measured.
void BM_ExportPdfLongSection(benchmark::State& state) {
  const fs::path project = long_section_project(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string answer;
    if (!call_on_project("export_pdf", project, answer)) {
      state.SkipWithError(answer.c_str());
      return;
    }
  }
  state.counters["MB"] = static_cast<double>(state.range(0));
  // The rate is megabytes times iterations over the elapsed time, and kInvert turns it over: 5 MB
  // in 10 seconds is 0.5 MB per second, shown as 2 seconds per MB.
  state.counters["s_per_MB"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ExportEpub(benchmark::State& state) { run_export(state, "export_epub"); }
void BM_ExportPdf(benchmark::State& state) { run_export(state, "export_pdf"); }
BENCHMARK(BM_ExportEpub)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond);
// Iterations(1) exports each size once instead of repeating it until the library's minimum time is
// reached.
BENCHMARK(BM_ExportPdfLongSection)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Handled before benchmark::Initialize, because the library does not know this flag and
  // ReportUnrecognizedArguments would end the program with 1. Only the project folder goes to
  // standard output, for a calling script to read.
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
