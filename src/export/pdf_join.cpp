/*
 * Joins finished PDF files into one by copying their objects under new numbers, leaving the data
 * of streams unread. Each input first goes through read_part, which follows the startxref offset
 * to the table, trailer, catalog and page tree, and refuses forms the join could not carry over.
 * join_pdf_parts then settles the new numbers before it writes anything, because a reference may
 * point forward, and append_renumbered copies the objects through that map. A new page tree root,
 * catalog, table and trailer close the file. The parts are views into the input buffers, which
 * must stay alive and unchanged until the join returns.
 */
#include "export/pdf_join.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>

namespace korvi::exporter {
namespace {

// Means "absent" for positions and object numbers alike; in a renumbering table it marks an object
// that is left out.
constexpr std::size_t k_none = std::numeric_limits<std::size_t>::max();

bool is_white(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool is_delimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
         c == '}' || c == '/' || c == '%';
}

// One token of an object's text, as a view into it. Strings and comments are
// stepped over and never become tokens, so nothing inside them is mistaken
// for a reference.
struct Token {
  std::string_view text;
  bool name = false;  // begins with '/'
};

// The whole text must be digits: "12" gives 12 and the padded "0000000015" gives 15, while "-1",
// "1.5", an empty text and a value too large for size_t give none.
std::optional<std::size_t> as_number(std::string_view text) {
  std::size_t value = 0;
  if (text.empty()) return std::nullopt;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads the tokens of `text` up to the keyword "stream" (whose raw data is
// never looked into) or the end. `stream_at` is where that keyword ends, or
// k_none. False when a string or hex string does not end.
bool tokenize(std::string_view text, std::vector<Token>& out, std::size_t& stream_at) {
  out.clear();
  stream_at = k_none;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    const char c = text[i];
    if (is_white(c)) {
      ++i;
    } else if (c == '%') {
      while (i < n && text[i] != '\n' && text[i] != '\r') ++i;
    } else if (c == '(') {
      // Parentheses nest inside a string, and a backslash keeps the next character out of the
      // count. In `(a\)b(c))` the depth goes 1, 2, 1, 0, and the scan stops just past the last
      // parenthesis.
      int depth = 1;
      for (++i; i < n && depth > 0; ++i) {
        if (text[i] == '\\')
          ++i;
        else if (text[i] == '(')
          ++depth;
        else if (text[i] == ')')
          --depth;
      }
      if (depth > 0) return false;
    } else if (c == '<' && i + 1 < n && text[i + 1] == '<') {
      // Tested before the single '<', or the start of a dictionary would be taken for a hex string
      // and skipped up to the next '>'.
      out.push_back({text.substr(i, 2)});
      i += 2;
    } else if (c == '>' && i + 1 < n && text[i + 1] == '>') {
      out.push_back({text.substr(i, 2)});
      i += 2;
    } else if (c == '<') {
      const std::size_t close = text.find('>', i);
      if (close == std::string_view::npos) return false;
      // Steps over one '>' only, so that in `<AB>>>` the other two are still read as the end of a
      // dictionary.
      i = close + 1;
    } else if (c == '[' || c == ']' || c == '{' || c == '}' || c == ')' || c == '>') {
      out.push_back({text.substr(i, 1)});
      ++i;
    } else {
      const std::size_t start = i;
      ++i;  // a name's '/' or the first regular character
      while (i < n && !is_white(text[i]) && !is_delimiter(text[i])) ++i;
      Token t{text.substr(start, i - start), c == '/'};
      out.push_back(t);
      // The whole word is compared, so neither "endstream" nor a name "/stream" ends the reading.
      if (!t.name && t.text == "stream") {
        stream_at = i;
        return true;
      }
    }
  }
  return true;
}

// Whether tokens [i, i + 3) are a reference "N 0 R"; its object number.
std::optional<std::size_t> reference_at(const std::vector<Token>& tokens, std::size_t i) {
  if (i + 2 >= tokens.size() || tokens[i + 2].name || tokens[i + 2].text != "R")
    return std::nullopt;
  auto number = as_number(tokens[i].text);
  auto generation = as_number(tokens[i + 1].text);
  // Only generation 0 counts, since read_part takes only objects of that generation and the joined
  // file writes no other.
  if (!number || !generation || *generation != 0) return std::nullopt;
  return number;
}

struct PdfObject {
  std::size_t number = 0;
  // Still holds the "endobj" and any stream data, so that copying it reproduces the object's end
  // as well.
  std::string_view rest;  // after "N 0 obj", up to the next object
};

struct Part {
  std::string_view header;  // "%PDF-1.5" and the binary comment line
  // In the order of their file offsets, which is also the order they are written in.
  std::vector<PdfObject> objects;
  // Also the length of the part's renumbering table, so each number in `objects` must be below it.
  std::size_t size = 0;  // the trailer's /Size
  std::size_t root = k_none, info = k_none, pages = k_none;
  // Object numbers as this part counts them, in page order.
  std::vector<std::size_t> kids;
  std::size_t count = 0;
};

// The value of `key` in a dictionary's tokens, when it is a reference.
std::size_t reference_after(const std::vector<Token>& tokens, std::string_view key) {
  // A matching name without a reference behind it is passed over and the search goes on, as for a
  // "/Pages" that is itself a value.
  for (std::size_t i = 0; i + 3 < tokens.size(); ++i) {
    if (tokens[i].name && tokens[i].text == key) {
      if (auto ref = reference_at(tokens, i + 1)) return *ref;
    }
  }
  return k_none;
}

// Whether every name in the dictionary is one of `allowed`.
bool only_names(const std::vector<Token>& tokens, std::initializer_list<std::string_view> allowed) {
  // Names that stand as values are checked like keys, which is why the callers list "/Catalog" or
  // "/Pages" beside "/Type".
  for (const Token& t : tokens) {
    if (t.name && std::find(allowed.begin(), allowed.end(), t.text) == allowed.end()) return false;
  }
  return true;
}

const PdfObject* find_object(const Part& part, std::size_t number) {
  for (const PdfObject& o : part.objects) {
    if (o.number == number) return &o;
  }
  return nullptr;
}

Result<Part> read_part(std::string_view pdf) {
  Part part;
  // Finds the end of the second line. With no newline at all the inner search gives npos, npos + 1
  // wraps to 0, and the outer search fails too.
  const std::size_t line_end = pdf.find('\n', pdf.find('\n') + 1);
  if (pdf.substr(0, 5) != "%PDF-" || line_end == std::string_view::npos)
    return fail("not a PDF file");
  part.header = pdf.substr(0, line_end + 1);

  const std::size_t startxref = pdf.rfind("startxref");
  if (startxref == std::string_view::npos) return fail("no cross-reference offset");
  std::vector<Token> tokens;
  std::size_t stream_at = k_none;
  // Only the first token matters here, so the result is ignored; the "%%EOF" that follows the
  // offset is a comment to the tokenizer.
  tokenize(pdf.substr(startxref + 9, 32), tokens, stream_at);
  auto xref = tokens.empty() ? std::nullopt : as_number(tokens[0].text);
  // A file with a cross-reference stream instead of a table has no "xref" keyword at this offset
  // and is refused.
  if (!xref || *xref >= pdf.size() || pdf.substr(*xref, 4) != "xref")
    return fail("no cross-reference table");

  // The table's sections, then the trailer.
  const std::size_t trailer = pdf.find("trailer", *xref);
  if (trailer == std::string_view::npos) return fail("no trailer");
  if (!tokenize(pdf.substr(*xref + 4, trailer - *xref - 4), tokens, stream_at) ||
      stream_at != k_none)
    return fail("a damaged cross-reference table");
  std::vector<std::pair<std::size_t, std::size_t>> at;  // offset, number
  for (std::size_t i = 0; i + 1 < tokens.size();) {
    auto first = as_number(tokens[i].text);
    auto count = as_number(tokens[i + 1].text);
    // A section is two numbers and three tokens for each entry: "0 3" at the start needs 2 + 3 * 3
    // = 11 tokens.
    if (!first || !count || i + 2 + *count * 3 > tokens.size())
      return fail("a damaged cross-reference table");
    i += 2;
    for (std::size_t k = 0; k < *count; ++k, i += 3) {
      auto offset = as_number(tokens[i].text);
      auto generation = as_number(tokens[i + 1].text);
      if (!offset || !generation) return fail("a damaged cross-reference table");
      if (tokens[i + 2].text == "f") continue;
      // Objects must lie before the table, because the last one is taken to end where the table
      // begins.
      if (tokens[i + 2].text != "n" || *generation != 0 || *offset >= *xref)
        return fail("an object the join does not take");
      at.emplace_back(*offset, *first + k);
    }
  }
  // The table is in number order, but an object's end is known only from the start of the next one
  // in the file.
  std::sort(at.begin(), at.end());

  const std::size_t end = pdf.find(">>", trailer);
  if (end == std::string_view::npos ||
      !tokenize(pdf.substr(trailer + 7, end + 2 - trailer - 7), tokens, stream_at))
    return fail("a damaged trailer");
  // Other keys are refused rather than lost: "/Prev" would mean older tables to follow, and
  // "/Encrypt" data that cannot be copied under a new number.
  if (!only_names(tokens, {"/Size", "/Root", "/Info", "/ID"}))
    return fail("a trailer the join does not take");
  // A missing or unreadable /Size leaves 0, and then the first object is refused as beyond the
  // table's size.
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
    if (tokens[i].name && tokens[i].text == "/Size")
      part.size = as_number(tokens[i + 1].text).value_or(0);
  }
  part.root = reference_after(tokens, "/Root");
  part.info = reference_after(tokens, "/Info");
  if (part.root == k_none) return fail("no catalog");

  for (std::size_t k = 0; k < at.size(); ++k) {
    const std::size_t from = at[k].first;
    const std::size_t to = k + 1 < at.size() ? at[k + 1].first : *xref;
    std::string_view text = pdf.substr(from, to - from);
    const std::size_t obj = text.find(" obj");
    if (obj == std::string_view::npos || obj > 24) return fail("a damaged object");
    // The text up to "obj" must be exactly "N 0 obj" with the table's own N, which catches an
    // offset that points elsewhere.
    if (!tokenize(text.substr(0, obj + 4), tokens, stream_at) || tokens.size() != 3 ||
        as_number(tokens[0].text) != at[k].second || tokens[1].text != "0")
      return fail("an object not where the table says");
    if (at[k].second >= part.size) return fail("an object beyond the table's size");
    part.objects.push_back({at[k].second, text.substr(obj + 4)});
  }

  const PdfObject* catalog = find_object(part, part.root);
  // The catalog is written anew with its page tree alone, so one that holds more, such as an
  // outline, is refused instead of silently losing it.
  if (!catalog || !tokenize(catalog->rest, tokens, stream_at) || stream_at != k_none ||
      !only_names(tokens, {"/Type", "/Catalog", "/Pages"}))
    return fail("a catalog the join does not take");
  part.pages = reference_after(tokens, "/Pages");
  const PdfObject* pages = part.pages == k_none ? nullptr : find_object(part, part.pages);
  // For the same reason the root of the page tree may not carry attributes its pages inherit, such
  // as a "/MediaBox".
  if (!pages || !tokenize(pages->rest, tokens, stream_at) || stream_at != k_none ||
      !only_names(tokens, {"/Type", "/Pages", "/Kids", "/Count"}))
    return fail("a page tree the join does not take");
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].name && tokens[i].text == "/Count" && i + 1 < tokens.size()) {
      part.count = as_number(tokens[i + 1].text).value_or(0);
    } else if (tokens[i].name && tokens[i].text == "/Kids") {
      if (i + 1 >= tokens.size() || tokens[i + 1].text != "[")
        return fail("a page tree the join does not take");
      // Each kid takes three tokens, so `[3 0 R 7 0 R]` gives 3 and 7; anything else before the
      // bracket is an error.
      for (i += 2; i < tokens.size() && tokens[i].text != "]"; i += 3) {
        auto kid = reference_at(tokens, i);
        if (!kid) return fail("a page tree the join does not take");
        part.kids.push_back(*kid);
      }
    }
  }
  return part;
}

// Appends `rest` with every reference renumbered through `renumber`
// (k_none: the object is not in the joined file). The data of a stream is
// copied as it is.
Status append_renumbered(std::string& out, std::string_view rest,
                         const std::vector<std::size_t>& renumber) {
  std::vector<Token> tokens;
  std::size_t stream_at = k_none;
  if (!tokenize(rest, tokens, stream_at)) return fail("a damaged object");
  std::size_t copied = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    auto ref = reference_at(tokens, i);
    if (!ref) continue;
    if (*ref >= renumber.size() || renumber[*ref] == k_none)
      return fail("a reference to an object that is not joined");
    // The tokens are views into `rest`, so the pointer difference is the token's position in it.
    const std::size_t begin = static_cast<std::size_t>(tokens[i].text.data() - rest.data());
    out.append(rest.substr(copied, begin - copied));
    out += std::to_string(renumber[*ref]);
    // Only the object number is replaced. With 1 mapped to 9, "/Parent 1 0 R" is copied up to the
    // 1, then "9" is written, and " 0 R" follows with the next piece copied.
    copied = begin + tokens[i].text.size();
    i += 2;
  }
  out.append(rest.substr(copied));
  return {};
}

// An entry is exactly 20 bytes, the space before the newline included, since readers find entries
// by multiplying; offset 1234 gives "0000001234 00000 n ".
void append_xref_entry(std::string& out, std::size_t offset) {
  char line[24];
  std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
  out += line;
}

}  // namespace

// Pages keep the order of `pdfs`. One part that cannot be read fails the whole join, as does an
// empty list.
Result<JoinedPdf> join_pdf_parts(const std::vector<std::string_view>& pdfs) {
  std::vector<Part> parts;
  std::size_t total_bytes = 0;
  for (std::string_view pdf : pdfs) {
    auto part = read_part(pdf);
    if (!part) return part.take_error();
    parts.push_back(std::move(*part));
    total_bytes += pdf.size();
  }
  if (parts.empty()) return fail("no parts to join");

  // New numbers in the order the objects are written; each part's catalog,
  // page tree root and (after the first) document information are left out.
  std::size_t next = 1;
  std::vector<std::vector<std::size_t>> renumber(parts.size());
  for (std::size_t p = 0; p < parts.size(); ++p) {
    renumber[p].assign(parts[p].size, k_none);
    for (const PdfObject& o : parts[p].objects) {
      if (o.number == parts[p].root || o.number == parts[p].pages) continue;
      if (o.number == parts[p].info && p > 0) continue;
      // If two parts each hold page tree 1, page 2, content 3, information 4 and catalog 5, in
      // that order, the first gives 1, 2, 3 and the second 4, 5; the new tree is then 6, the
      // catalog 7 and `next` 8.
      renumber[p][o.number] = next++;
    }
  }
  const std::size_t tree = next++;
  const std::size_t catalog = next++;
  // Every old root now leads to the one new tree, so the "/Parent" of a page comes out right
  // through the ordinary renumbering.
  for (std::size_t p = 0; p < parts.size(); ++p) renumber[p][parts[p].pages] = tree;

  std::string out;
  out.reserve(total_bytes + 4096);
  out += parts[0].header;
  std::vector<std::size_t> offsets(next, 0);
  std::size_t pages = 0;
  std::string kids;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    for (const PdfObject& o : parts[p].objects) {
      const std::size_t number = renumber[p][o.number];
      // The old roots map to `tree` but must not be written, or the new tree's number would be
      // defined more than once.
      if (number == k_none || number == tree) continue;
      offsets[number] = out.size();
      out += std::to_string(number);
      out += " 0 obj";
      TRY(append_renumbered(out, o.rest, renumber[p]));
    }
    for (std::size_t kid : parts[p].kids) {
      // A kid's number comes from the page tree's text, not from the table, so it is checked
      // against the size before it is used as an index.
      if (kid >= renumber[p].size() || renumber[p][kid] == k_none)
        return fail("a page that is not joined");
      kids += ' ';
      kids += std::to_string(renumber[p][kid]);
      kids += " 0 R";
    }
    // The total rests on each part's own /Count; the kids are not counted.
    pages += parts[p].count;
  }
  offsets[tree] = out.size();
  out += std::to_string(tree) + " 0 obj\n<< /Type /Pages\n   /Kids [" + kids + " ]\n   /Count " +
         std::to_string(pages) + "\n>>\nendobj\n";
  offsets[catalog] = out.size();
  out += std::to_string(catalog) + " 0 obj\n<< /Type /Catalog\n   /Pages " + std::to_string(tree) +
         " 0 R\n>>\nendobj\n";

  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(next) + "\n0000000000 65535 f \n";
  // Entry 0, the head of the free list, is already written above, so the loop starts at 1 and the
  // numbers have no gaps.
  for (std::size_t number = 1; number < next; ++number) append_xref_entry(out, offsets[number]);
  out += "trailer\n<< /Size " + std::to_string(next) + "\n   /Root " + std::to_string(catalog) +
         " 0 R\n";
  // The information object was copied with the first part's others; here it only needs its new
  // number, and without one the trailer has no /Info.
  const std::size_t info = parts[0].info == k_none ? k_none : renumber[0][parts[0].info];
  if (info != k_none) out += "   /Info " + std::to_string(info) + " 0 R\n";
  out += ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return JoinedPdf{std::move(out), pages};
}

}  // namespace korvi::exporter
