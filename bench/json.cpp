// Reading and writing JSON: a section document of about 1 MB and an array of
// 5,000 notes, with the in-house engine and with nlohmann-json on the same
// text. Throughput is reported as bytes of JSON text per second.
#include <benchmark/benchmark.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/json_text.hpp"
#include "base/json_write.hpp"
#include "model/note.hpp"

namespace {

using korvi::json::Array;
using korvi::json::Value;

// Builds one text node of the editor's document. A null mark leaves the "marks" key out altogether
// instead of writing an empty array.
Value text_node(const std::string& text, const char* mark) {
  Value node;
  node["type"] = "text";
  node["text"] = text;
  if (mark) {
    Value m;
    m["type"] = mark;
    // Wrapped in a std::string so that the characters are compared; == on two char pointers would
    // compare addresses.
    if (std::string(mark) == "link") {
      m["attrs"]["href"] = "https://example.com/a/b?c=d";
      m["attrs"]["target"] = "_blank";
      m["attrs"]["rel"] = "noopener noreferrer nofollow";
      m["attrs"]["class"] = nullptr;
    }
    node["marks"] = Array{m};
  }
  return node;
}

// A chapter as the editor stores it: headings, paragraphs of text runs with
// marks and alignment, quotes and lists, until the pretty text passes `bytes`.
std::string make_section_text(std::size_t bytes) {
  // The dash, the accented letter and the quoted word make the engines handle multi-byte UTF-8 and
  // escaped quotes, not just plain ASCII. The index below is taken modulo 16, so that number must
  // change with the length of this table.
  static const char* const kWords[] = {
      "The",    "night", "was",       "quiet,", "and", "Mara",    "walked",        "slowly",
      "toward", "the",   "harbour —", "où",     "les", "bateaux", "\"dormaient\"", "."};
  Value doc;
  doc["type"] = "doc";
  Array blocks;
  std::size_t size = 0;
  int n = 0;
  while (size < bytes) {
    Value block;
    // Blocks 0, 25, 50 and so on are headings, titled "Part 1", "Part 2", "Part 3". This test
    // comes first, so block 275, a multiple of both 25 and 11, is a heading and not a quote.
    if (n % 25 == 0) {
      block["type"] = "heading";
      block["attrs"]["level"] = 2;
      block["attrs"]["textAlign"] = nullptr;
      block["content"] = Array{text_node("Part " + std::to_string(n / 25 + 1), nullptr)};
    } else {
      block["type"] = n % 11 == 0 ? "blockquote" : "paragraph";
      block["attrs"]["textAlign"] = n % 7 == 0 ? Value("center") : Value(nullptr);
      Array runs;
      for (int r = 0; r < 6; ++r) {
        std::string text;
        for (int w = 0; w < 9; ++w) {
          // Picks words by arithmetic instead of at random, so every run of the program measures
          // the same text. Block 1, run 0 takes the entries 7 to 15, from "slowly" to the full
          // stop; a higher sum wraps round to the start of the table.
          text += kWords[(n * 7 + r * 3 + w) % 16];
          text += ' ';
        }
        // The first matching test wins. For r from 0 to 5 the runs come out plain, italic, bold,
        // plain, italic, plain.
        const char* mark = r % 3 == 1   ? "italic"
                           : r % 5 == 4 ? "link"
                           : r % 4 == 2 ? "bold"
                                        : nullptr;
        runs.push_back(text_node(text, mark));
      }
      block["content"] = std::move(runs);
    }
    blocks.push_back(std::move(block));
    ++n;
    // Measuring means writing the whole document out, so it is done only after every 64th block.
    // The finished text can therefore pass the wanted size by up to 64 blocks. The blocks are
    // copied into the document here because the loop goes on adding to them; the last assignment
    // can move them.
    if (n % 64 == 0) {
      doc["content"] = blocks;
      size = korvi::json::json_to_pretty_string(doc).size();
    }
  }
  doc["content"] = std::move(blocks);
  return korvi::json::json_to_pretty_string(doc);
}

// Makes notes that depend on nothing but their index, so two calls with the same count give equal
// records.
std::vector<korvi::Note> make_notes(int count) {
  std::vector<korvi::Note> notes;
  for (int i = 0; i < count; ++i) {
    korvi::Note n;
    // The number has twelve digits for any index used here, which fills the last group of a UUID's
    // 8-4-4-4-12 form and keeps each id distinct: note 7 ends in 100000000007.
    n.id = "6f1c2b9e-0d3a-4c5e-9f00-" + std::to_string(100000000000 + i);
    n.title = "Character number " + std::to_string(i);
    // Cycles through the values 0 to 7, so note 8 has the same category as note 0.
    n.category = static_cast<korvi::NoteCategory>(i % 8);
    n.color = "#ff8800";
    n.tags = {"lead", "pov", "act " + std::to_string(i % 3)};
    n.sort_order = i;
    n.fields = {{"Role", "Narrator"},
                {"Age", std::to_string(20 + i % 50)},
                {"Motivation", "Find the lost ship"}};
    // Each note parses its own copy of this small document; value() relies on the literal being
    // valid JSON.
    n.content =
        korvi::json::parse_json(
            R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"A tall, quiet woman who keeps the lighthouse."}]},{"type":"paragraph","content":[{"type":"text","marks":[{"type":"italic"}],"text":"She never speaks of the storm."}]}]})")
            .value();
    // The two times carry nine and three fractional digits, so both lengths pass through the
    // readers and writers.
    n.created = "2026-01-02T03:04:05.123456789+00:00";
    n.modified = "2026-01-02T03:04:05.123+00:00";
    notes.push_back(std::move(n));
  }
  return notes;
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The benchmarks fetch it as an argument, before their timed loop starts, and the building is not
// measured.
const std::string& section_text() {
  static const std::string text = make_section_text(1 << 20);
  return text;
}

const std::vector<std::string>& note_texts() {
  // The in-house writer makes these texts once, and both engines then read the very same bytes.
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> out;
    for (const auto& n : make_notes(5000)) out.push_back(korvi::note_to_pretty_json(n));
    return out;
  }();
  return texts;
}

// The 5,000 notes as one JSON array.
const std::string& notes_array_text() {
  static const std::string text = [] {
    std::string out = "[";
    for (const auto& t : note_texts()) {
      // A length above 1 means that a note already follows the opening bracket, so a comma goes
      // before every note but the first.
      if (out.size() > 1) out += ",\n";
      out += t;
    }
    out += "]";
    return out;
  }();
  return text;
}

std::size_t total_size(const std::vector<std::string>& texts) {
  std::size_t n = 0;
  for (const auto& t : texts) n += t.size();
  return n;
}

// Reading one text, and writing one value again, by either engine: bytes
// processed are those of the text read or written.
void read_korvi(benchmark::State& state, const std::string& text) {
  // The parsed value is destroyed at the end of each round, so the figure covers building the tree
  // and freeing it again. DoNotOptimize keeps the compiler from dropping a result that nothing
  // reads.
  for (auto _ : state) {
    auto v = korvi::json::parse_json(text);
    benchmark::DoNotOptimize(v);
  }
  // The library divides this total by the measured time. With a text of 1,200,000 bytes and 100
  // rounds the total is 120,000,000 bytes.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void read_nlohmann(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto v = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Serves both engines: V is the engine's value type and Write one of the small functions below.
// The caller parses the value before the call, so only writing is timed. Each engine is credited
// with the length of its own output, which need not equal that of the text it was parsed from.
template <class V, class Write>
void write_again(benchmark::State& state, const V& value, Write write) {
  std::size_t size = 0;
  for (auto _ : state) {
    std::string out = write(value);
    size = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

Value korvi_value(const std::string& text) { return korvi::json::parse_json(text).value(); }
std::string korvi_pretty(const Value& v) { return korvi::json::json_to_pretty_string(v); }
std::string korvi_compact(const Value& v) { return korvi::json::json_to_compact_string(v); }
// dump(2) breaks lines and indents by two spaces, while dump() without an argument adds no white
// space. nlohmann::json sorts object keys by default, so the order of keys can differ from that in
// the source text.
std::string nlohmann_pretty(const nlohmann::json& v) { return v.dump(2); }
std::string nlohmann_compact(const nlohmann::json& v) { return v.dump(); }

// --- the section document ---------------------------------------------------

void BM_Section_Read_Korvi(benchmark::State& state) { read_korvi(state, section_text()); }
void BM_Section_Read_Nlohmann(benchmark::State& state) { read_nlohmann(state, section_text()); }

void BM_Section_WritePretty_Korvi(benchmark::State& state) {
  write_again(state, korvi_value(section_text()), korvi_pretty);
}

void BM_Section_WritePretty_Nlohmann(benchmark::State& state) {
  write_again(state, nlohmann::json::parse(section_text()), nlohmann_pretty);
}

void BM_Section_WriteCompact_Korvi(benchmark::State& state) {
  write_again(state, korvi_value(section_text()), korvi_compact);
}

void BM_Section_WriteCompact_Nlohmann(benchmark::State& state) {
  write_again(state, nlohmann::json::parse(section_text()), nlohmann_compact);
}

// The writers' cost per byte at two sizes, a tenth of the document and the
// whole: linear writers give the same bytes per second at both.
const Value& section_value_of(std::size_t bytes) {
  // Keeps one parsed document for each requested size, because the library may call a benchmark
  // several times while it settles the number of iterations. The key is the size asked for, not
  // the length of the text made. A std::map does not move its entries, so references handed out
  // earlier survive a new size. Nothing locks the map, so a benchmark using it must not ask for
  // several threads.
  static std::map<std::size_t, Value> values;
  auto it = values.find(bytes);
  if (it == values.end()) it = values.emplace(bytes, korvi_value(make_section_text(bytes))).first;
  return it->second;
}

void BM_Section_WritePretty_Korvi_BySize(benchmark::State& state) {
  write_again(state, section_value_of(static_cast<std::size_t>(state.range(0))), korvi_pretty);
}

// The pretty form as a section save makes it: handed on in pieces, never
// held whole.
void BM_Section_WritePrettyInPieces_Korvi_BySize(benchmark::State& state) {
  const Value& value = section_value_of(static_cast<std::size_t>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) {
    // Starts again at zero each round, so that after the loop it holds the length of one document;
    // the multiplication by iterations below would otherwise count the earlier rounds twice.
    size = 0;
    // Adds up the length of each piece and lets it go, so no complete text is built up here.
    auto written = korvi::json::write_pretty_in_pieces(value, [&size](std::string_view piece) {
      size += piece.size();
      benchmark::DoNotOptimize(piece.data());
      return korvi::Status{};
    });
    if (!written.ok()) state.SkipWithError(written.error().c_str());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_Section_WriteCompact_Korvi_BySize(benchmark::State& state) {
  write_again(state, section_value_of(static_cast<std::size_t>(state.range(0))), korvi_compact);
}

// --- 5,000 notes ------------------------------------------------------------

void BM_NotesArray_Read_Korvi(benchmark::State& state) { read_korvi(state, notes_array_text()); }
void BM_NotesArray_Read_Nlohmann(benchmark::State& state) {
  read_nlohmann(state, notes_array_text());
}

void BM_NotesArray_WritePretty_Korvi(benchmark::State& state) {
  write_again(state, korvi_value(notes_array_text()), korvi_pretty);
}

void BM_NotesArray_WritePretty_Nlohmann(benchmark::State& state) {
  write_again(state, nlohmann::json::parse(notes_array_text()), nlohmann_pretty);
}

// The notes list as the store reads it: one note file at a time into the
// record (the in-house reader), against nlohmann-json parsing the same files.
void BM_NoteFiles_Read_KorviRecords(benchmark::State& state) {
  // Fetched before the loop, so making the 5,000 texts on first use is not timed. One iteration
  // reads all of them, and the time shown is for the whole list, not for one note.
  const auto& texts = note_texts();
  for (auto _ : state) {
    for (const auto& t : texts) {
      auto n = korvi::note_from_json(t);
      benchmark::DoNotOptimize(n);
    }
  }
  // total_size runs after the timed loop. It adds up the separate texts, without the brackets and
  // commas of the array form.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_size(texts)));
}

void BM_NoteFiles_Read_Nlohmann(benchmark::State& state) {
  const auto& texts = note_texts();
  for (auto _ : state) {
    for (const auto& t : texts) {
      auto n = nlohmann::json::parse(t);
      benchmark::DoNotOptimize(n);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total_size(texts)));
}

void BM_NoteFiles_Write_KorviRecords(benchmark::State& state) {
  // The records are made afresh on each call of this benchmark, but outside the timed loop.
  const auto notes = make_notes(5000);
  std::size_t size = 0;
  for (auto _ : state) {
    size = 0;
    for (const auto& n : notes) {
      std::string out = korvi::note_to_pretty_json(n);
      size += out.size();
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_NoteFiles_Write_Nlohmann(benchmark::State& state) {
  std::vector<nlohmann::json> notes;
  // Parses every note beforehand, so the loop below measures nlohmann-json's writing alone, as its
  // counterpart does with ready-made records.
  for (const auto& t : note_texts()) notes.push_back(nlohmann::json::parse(t));
  std::size_t size = 0;
  for (auto _ : state) {
    size = 0;
    for (const auto& n : notes) {
      std::string out = n.dump(2);
      size += out.size();
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

}  // namespace

BENCHMARK(BM_Section_Read_Korvi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Section_Read_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Section_WritePretty_Korvi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Section_WritePretty_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Section_WriteCompact_Korvi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Section_WriteCompact_Nlohmann)->Unit(benchmark::kMillisecond);
// Each Arg registers a separate run and reaches the function as state.range(0), here the size
// asked of section_value_of.
BENCHMARK(BM_Section_WritePretty_Korvi_BySize)
    ->Arg(110'000)
    ->Arg(1'100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Section_WritePrettyInPieces_Korvi_BySize)
    ->Arg(110'000)
    ->Arg(1'100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Section_WriteCompact_Korvi_BySize)
    ->Arg(110'000)
    ->Arg(1'100'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesArray_Read_Korvi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesArray_Read_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesArray_WritePretty_Korvi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NotesArray_WritePretty_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteFiles_Read_KorviRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteFiles_Read_Nlohmann)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteFiles_Write_KorviRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteFiles_Write_Nlohmann)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
