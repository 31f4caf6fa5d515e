// The PDF flow without rendering: text lines, paragraph indents, styles,
// lists, headings, gaps, the title page and chapter openings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "base/unicode/unicode.hpp"
#include "export/pdf_document.hpp"
#include "export/pdf_fonts.hpp"
#include "export/tiptap_to_pdf.hpp"
#include "export_test_support.hpp"

namespace korvi::exporter::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// "gap 0.3", "break", or "p" with its style ("b" bold, "i" italic, "c"/"r"
// alignment, a size, "in L" left inset) and its text after "|".
std::string describe(const PdfElement& e) {
  std::ostringstream s;
  if (const auto* g = std::get_if<PdfGap>(&e)) {
    s << "gap " << g->lines;
  } else if (std::get_if<PdfPageBreak>(&e)) {
    s << "break";
  } else {
    // What is left must be a paragraph. std::get throws for anything else, so a new kind of
    // element fails here instead of being described as a paragraph.
    const auto& p = std::get<PdfParagraph>(e);
    s << "p";
    // The parts come in a fixed order: bold, italic, alignment, size, inset, then the text, so a
    // centred bold title reads "p b c 22|One". An alignment other than centre or right adds no
    // letter, and an unset size or default inset adds nothing, which leaves "p|One." for a plain
    // paragraph.
    if (p.bold) s << " b";
    if (p.italic) s << " i";
    if (p.align == PdfAlign::center) s << " c";
    if (p.align == PdfAlign::right) s << " r";
    // The cast makes the size print as a number; a std::uint8_t would go to the stream as a
    // character.
    if (p.size) s << " " << int(*p.size);
    // All four sides are printed, in the order top, right, bottom, left: a code block shows "in
    // 2,2,2,6" and a first-level list item "in 0,0,0,8".
    if (p.inset != PdfInset{})
      s << " in " << p.inset.top << "," << p.inset.right << "," << p.inset.bottom << ","
        << p.inset.left;
    // The text goes in as it stands, with indent spaces, bullets and line breaks. Spans are not
    // shown here; emphasis() covers those.
    s << "|" << p.text;
  }
  return s.str();
}

// Wraps a JSON list of nodes in a document, converts it and describes the elements appended to
// out. No title page or chapter opening takes part, so the first string comes from the first block
// that prints anything.
std::vector<std::string> flow(std::string_view blocks, ThemeId theme = ThemeId::classic) {
  std::vector<PdfElement> out;
  document_to_pdf_elements(parse("{\"type\":\"doc\",\"content\":" + std::string(blocks) + "}"),
                           theme_record(theme), out);
  std::vector<std::string> described;
  for (const PdfElement& e : out) described.push_back(describe(e));
  return described;
}

constexpr std::string_view k_p1 =
    R"({"type":"paragraph","content":[{"type":"text","text":"One."}]})";
constexpr std::string_view k_p2 =
    R"({"type":"paragraph","content":[{"type":"text","text":"Two."}]})";

// Joins JSON nodes into one list, so blocks({k_p1, k_p2}) gives "[{...},{...}]" and an empty list
// gives "[]". A comma is added once the text is longer than the opening bracket, so the first part
// must not be empty or the next one would lack its comma.
std::string blocks(std::initializer_list<std::string_view> parts) {
  std::string s = "[";
  for (std::string_view p : parts) s += (s.size() > 1 ? "," : "") + std::string(p);
  return s + "]";
}

TEST(PdfText, JoinsRunsAndBreaksLines) {
  struct Case {
    std::string_view node;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {R"({"text":"a\u00adb"})", {"ab"}},
      {R"({"type":"hardBreak"})", {"", ""}},
      {R"({"content":[{"text":"Hello"},{"text":"world","marks":[{"type":"bold"}]}]})",
       {"Helloworld"}},
      {R"({"content":[{"text":"Hello "},{"text":"world"}]})", {"Hello world"}},
      {R"({"content":[{"text":"wor"},{"text":"ld"}]})", {"world"}},
      {R"({"content":[{"text":"end"},{"text":"."},{"text":","},{"text":"!"},{"text":"?"},{"text":";"},{"text":":"}]})",
       {"end.,!?;:"}},
      {R"({"content":[{"text":"\u0028"},{"text":"x"},{"text":"\u0029"}]})", {"(x)"}},
      {R"({"content":[{"text":"\u201c"},{"text":"q"},{"text":"\u201d"}]})", {"\u201cq\u201d"}},
      {R"({"content":[{"text":"a-"},{"text":"b"},{"text":"\u2013c"},{"text":"\u2014"},{"text":"d"}]})",
       {"a-b\u2013c\u2014d"}},
      {R"({"content":[{"text":"\""},{"text":"q"},{"text":"\""}]})", {"\"q\""}},
      {R"({"content":[{"text":"a"},{"text":""},{"text":"b"}]})", {"ab"}},
      {R"({"content":[{"text":"a"},{"type":"hardBreak"},{"text":"b"}]})", {"a", "b"}},
      {R"({"content":[{"type":"hardBreak"},{"text":"b"}]})", {"", "b"}},
      {R"({"content":[{"content":[{"text":"a"},{"type":"hardBreak"},{"text":"b"}]},{"text":"c"}]})",
       {"a", "bc"}},
      {R"({"content":[{"text":"bell\u0007 and \ufffe"}]})", {"bell and "}},
      {R"({"content":"not a list"})", {""}},
      {R"(42)", {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(collect_inline_text(parse(c.node)), c.lines) << c.node;
  }
  // The plain form puts one space where a hard break stood, so the words on either side do not run
  // together.
  EXPECT_EQ(
      node_plain_text(parse(R"({"content":[{"text":"a"},{"type":"hardBreak"},{"text":"b"}]})")),
      "a b");
}

// A run of a paragraph: its text and its one mark ("" for none).
struct TextRun {
  std::string text;
  std::string mark;
};

// Builds one paragraph node from the runs. It writes no hard breaks, so the text collected from it
// is a single line.
std::string paragraph_json(const std::vector<TextRun>& runs) {
  std::string json = R"({"type":"paragraph","content":[)";
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i) json += ',';
    // The text goes through the JSON writer because some runs are a straight quote, which would
    // end the string early if pasted in. The mark is pasted in unescaped, so it has to be a plain
    // name such as "bold".
    json += R"({"type":"text","text":)" + json::json_to_compact_string(json::Value(runs[i].text));
    if (!runs[i].mark.empty()) json += R"(,"marks":[{"type":")" + runs[i].mark + R"("}])";
    json += '}';
  }
  return json + "]}";
}

TEST(PdfText, JoinsRunsExactlyAsTheDocumentHoldsThem) {
  // Each paragraph's text must be the document's own text, byte for byte:
  // the runs joined with nothing between them.
  const std::vector<TextRun> cases[] = {
      {{"The ", ""}, {"Meridian", "italic"}, {"\u2019s hull", ""}},  // possessive
      {{"un", ""}, {"believable", "bold"}},                          // part of a word
      {{"Wait", "italic"}, {"\u2026 then", ""}},                     // ellipsis
      {{"\u201C", ""}, {"Go", "bold"}, {"\u201D, she said", ""}},    // curly quotes
      {{"\"", ""}, {"Go", "italic"}, {"\"", ""}},                    // straight quotes
      {{"(", ""},
       {"see", "italic"},
       {")", ""},
       {"[", ""},
       {"sic", "italic"},
       {"]", ""}},                                             // brackets
      {{"\u00AB", ""}, {"Allons", "italic"}, {"\u00BB", ""}},  // guillemets
      {{"and", ""}, {"/", ""}, {"or", "italic"}},              // slash
      {{"a", ""}, {" b", "bold"}, {" c", ""}},                 // spaces inside the mark
      {{"a ", ""}, {"b", "underline"}, {" c", ""}},            // spaces outside it
      {{"x", "strike"}, {"y", "link"}, {"z", "code"}},         // marks back to back
  };
  // The expected text is a plain concatenation, checked at three stages: the collected lines, the
  // plain text and the paragraph of the finished flow. A space added or lost at a run boundary, as
  // in "un" + "believable", shows up in all of them.
  for (const auto& runs : cases) {
    std::string expected;
    for (const TextRun& r : runs) expected += r.text;
    const json::Value node = parse(paragraph_json(runs));
    EXPECT_EQ(collect_inline_text(node), std::vector<std::string>{expected});
    EXPECT_EQ(node_plain_text(node), expected);

    std::vector<PdfElement> out;
    document_to_pdf_elements(parse(R"({"type":"doc","content":[)" + paragraph_json(runs) + "]}"),
                             theme_record(ThemeId::classic), out);
    // One Classic paragraph gives exactly one element, with no gap around it. The check must stop
    // the test, because out[0] is read next.
    ASSERT_EQ(out.size(), 1u) << expected;
    const auto& p = std::get<PdfParagraph>(out[0]);
    // This can be an exact match because the first paragraph of a flow gets no indent; a following
    // one would start with spaces.
    EXPECT_EQ(p.text, expected);
    EXPECT_EQ(unicode::count_words(p.text), unicode::count_words(expected));
    // Every emphasised run is one span over exactly its own bytes.
    std::size_t span = 0;
    // Runs and spans are walked together, and the span index advances on emphasised runs alone.
    // Links and code make no span, so strike, link, code back to back leaves one span, over the
    // "x".
    for (const TextRun& r : runs) {
      const bool emphasised =
          r.mark == "bold" || r.mark == "italic" || r.mark == "underline" || r.mark == "strike";
      if (emphasised) {
        ASSERT_LT(span, p.spans.size()) << expected;
        // Offsets count bytes and the end is exclusive, so the length is end minus start. In "un"
        // + "believable" the span is 2 to 12; after a curly quote, which takes three bytes, "Go"
        // is 3 to 5.
        EXPECT_EQ(p.text.substr(p.spans[span].start, p.spans[span].end - p.spans[span].start),
                  r.text);
        EXPECT_EQ(p.spans[span].bold, r.mark == "bold");
        EXPECT_EQ(p.spans[span].italic, r.mark == "italic");
        EXPECT_EQ(p.spans[span].underline, r.mark == "underline");
        EXPECT_EQ(p.spans[span].strike, r.mark == "strike");
        ++span;
      }
    }
    // The loop shows that no span is missing; this shows that none is left over, for instance one
    // made for a link.
    EXPECT_EQ(span, p.spans.size()) << expected;
  }
}

// The spans of a flow's paragraphs as "text[marks]" pieces.
std::vector<std::string> emphasis(std::string_view blocks_json, ThemeId theme = ThemeId::classic) {
  std::vector<PdfElement> out;
  document_to_pdf_elements(parse("{\"type\":\"doc\",\"content\":" + std::string(blocks_json) + "}"),
                           theme_record(theme), out);
  std::vector<std::string> pieces;
  for (const PdfElement& e : out) {
    const auto* p = std::get_if<PdfParagraph>(&e);
    // Gaps and page breaks carry no text, so they are passed over and the result lists spans in
    // reading order across the paragraphs.
    if (!p) continue;
    for (const PdfSpan& s : p->spans) {
      // The first operand is made a std::string because two string literals cannot be added. The
      // letters come in the fixed order b, i, u, s, whatever the order of the marks in the JSON,
      // so bold with italic reads "three[bi]".
      std::string marks = std::string(s.bold ? "b" : "") + (s.italic ? "i" : "") +
                          (s.underline ? "u" : "") + (s.strike ? "s" : "");
      // The piece is cut from the finished text, after an indent or bullet has been put in front,
      // so the converter must have moved the offsets along. "closed" starts at byte 14 of its own
      // paragraph but at 18 once four indent spaces precede it; a cut at the old offset would show
      // other letters.
      pieces.push_back(p->text.substr(s.start, s.end - s.start) + "[" + marks + "]");
    }
  }
  return pieces;
}

TEST(PdfFlow, CarriesInlineEmphasisIntoEveryKindOfBlock) {
  const std::string_view sign =
      R"({"type":"paragraph","content":[{"text":"The sign read "},{"text":"closed","marks":[{"type":"strike"}]},{"text":" open"}]})";
  EXPECT_THAT(emphasis(blocks({sign})), ElementsAre("closed[s]"));
  // After an indent, in a heading, a block quote and a list item, the spans
  // still cover their own words.
  EXPECT_THAT(emphasis(blocks({k_p1, sign})), ElementsAre("closed[s]"));
  EXPECT_THAT(
      emphasis(blocks(
          {R"({"type":"heading","content":[{"text":"A "},{"text":"big","marks":[{"type":"italic"}]},{"text":" day"}]})"})),
      ElementsAre("big[i]"));
  EXPECT_THAT(
      emphasis(blocks(
          {R"({"type":"blockquote","content":[{"type":"paragraph","content":[{"text":"so "},{"text":"very","marks":[{"type":"bold"}]}]}]})"})),
      ElementsAre("very[b]"));
  // The two paragraphs of the item need different shifts: the first has a bullet of three bytes
  // and a space before it, so "two" starts at byte 8, while the second has no bullet and "three"
  // starts at 0.
  EXPECT_THAT(
      emphasis(blocks(
          {R"({"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"text":"one "},{"text":"two","marks":[{"type":"underline"}]}]},{"type":"paragraph","content":[{"text":"three","marks":[{"type":"bold"},{"type":"italic"}]}]}]}]})"})),
      ElementsAre("two[u]", "three[bi]"));
  // A hard break splits the paragraph into two elements, and offsets start again from zero in the
  // second, so "b" is at 0 and not after "a".
  EXPECT_THAT(
      emphasis(blocks(
          {R"({"type":"paragraph","content":[{"text":"a","marks":[{"type":"bold"}]},{"type":"hardBreak"},{"text":"b","marks":[{"type":"italic"}]}]})"})),
      ElementsAre("a[b]", "b[i]"));
  // The whole-paragraph style stays: every run bold is a bold paragraph.
  EXPECT_THAT(
      flow(blocks({R"({"type":"paragraph","content":[{"text":"x","marks":[{"type":"bold"}]}]})"})),
      ElementsAre("p b|x"));
}

TEST(PdfChapters, PrintTheirTitleOnce) {
  // The blanks around the word are deliberate: the heading still counts as the title "One", and
  // where it does print it keeps them, as " One ".
  const std::string_view same =
      R"({"type":"heading","attrs":{"level":1},"content":[{"text":" One "}]})";
  const std::string_view other =
      R"({"type":"heading","attrs":{"level":1},"content":[{"text":"Prologue"}]})";
  const std::string_view text = R"({"type":"paragraph","content":[{"text":"t"}]})";
  // Builds a book with a single section titled "One" and returns what follows the title page, so
  // the cases differ just in section type and content.
  auto book = [](std::string_view type, std::string_view content) {
    const std::vector<PdfSection> sections = {
        {"One", parse(R"({"type":"doc","content":)" + std::string(content) + "}"),
         std::string(type)}};
    auto doc = build_pdf_document("Book", "Ann", sections, theme_record(ThemeId::classic));
    EXPECT_TRUE(doc.ok());
    std::vector<std::string> described;
    // The title page takes the first five elements: gap, title, gap, author, break. The loop tests
    // doc.ok() itself because the EXPECT above does not stop on failure, and ASSERT cannot be used
    // in a function that returns a value.
    for (std::size_t i = 5; doc.ok() && i < doc->elements.size(); ++i)
      described.push_back(describe(doc->elements[i]));
    return described;
  };
  // The heading that repeats the title disappears together with its gaps, so the text follows the
  // opening directly. A different heading, as in the next case, keeps its 0.5 and 0.3 line gaps.
  EXPECT_THAT(book("chapter", blocks({same, text})),
              ElementsAre("gap 3", "p b c 22|One", "gap 1", "p|t"));
  EXPECT_THAT(book("chapter", blocks({other, text})),
              ElementsAre("gap 3", "p b c 22|One", "gap 1", "gap 0.5", "p b 22|Prologue", "gap 0.3",
                          "p|t"));
  // Only the first block is the document's own title; a later heading of
  // the same words, and the heading of a page without an opening, print.
  EXPECT_THAT(
      book("chapter", blocks({text, same})),
      ElementsAre("gap 3", "p b c 22|One", "gap 1", "p|t", "gap 0.5", "p b 22| One ", "gap 0.3"));
  // Front matter starts with a gap and prints no title, so dropping the heading here would lose
  // the words altogether.
  EXPECT_THAT(book("front-matter", blocks({same})),
              ElementsAre("gap 2", "gap 0.5", "p b 22| One ", "gap 0.3"));
  EXPECT_FALSE(repeats_title(parse(R"({"type":"paragraph","content":[{"text":"One"}]})"), "One"));
  // A heading without text is not taken for the title even when the title is blank, although both
  // are empty once trimmed.
  EXPECT_FALSE(repeats_title(parse(R"({"type":"heading","content":[]})"), "  "));
}

TEST(PdfBookLength, LaysOutASectionOfAnyLength) {
  // Once refused beyond 2 MB: nothing in a document is an error.
  std::string words;
  while (words.size() < 3 * 1024 * 1024) words += "lorem ipsum dolor sit amet ";
  const std::vector<PdfSection> sections = {
      {"Long", parse(R"({"type":"doc","content":[)" + paragraph_json({{words, ""}}) + "]}"),
       "chapter"}};
  auto doc = build_pdf_document("Book", "Ann", sections, theme_record(ThemeId::classic));
  ASSERT_TRUE(doc.ok()) << doc.error();
  // The long text is the last element, after the chapter title and its gap. std::get_if gives null
  // if something else ended the document, hence the check before the text is read.
  const auto* text = std::get_if<PdfParagraph>(&doc->elements.back());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, words);
}

TEST(PdfFlow, IndentsEveryParagraphThatFollowsAParagraph) {
  // The indent is made of spaces inside the text, not of an inset. Their number is half the
  // theme's paragraph_indent: 8 gives four for Classic and Book Club, 10 gives five for Literary,
  // 12 gives six for Manuscript.
  EXPECT_THAT(flow(blocks({k_p1, k_p2, k_p1})), ElementsAre("p|One.", "p|    Two.", "p|    One."));
  // Manuscript indents 6 spaces, Literary 5, Book Club 4; Modern not at all,
  // with a gap of 0.3 lines before every paragraph instead.
  EXPECT_THAT(flow(blocks({k_p1, k_p2}), ThemeId::manuscript),
              ElementsAre("p|One.", "p|      Two."));
  EXPECT_THAT(flow(blocks({k_p1, k_p2}), ThemeId::literary), ElementsAre("p|One.", "p|     Two."));
  EXPECT_THAT(flow(blocks({k_p1, k_p2}), ThemeId::book_club), ElementsAre("p|One.", "p|    Two."));
  EXPECT_THAT(flow(blocks({k_p1, k_p2}), ThemeId::modern),
              ElementsAre("gap 0.3", "p|One.", "gap 0.3", "p|Two."));

  // Every block but a paragraph with text ends the run of indents.
  const std::string_view breakers[] = {
      R"({"type":"heading","content":[{"text":"H"}]})",
      R"({"type":"blockquote","content":[{"type":"paragraph","content":[{"text":"q"}]}]})",
      R"({"type":"bulletList","content":[]})",
      R"({"type":"codeBlock","content":[{"text":"c"}]})",
      R"({"type":"horizontalRule"})",
      R"({"type":"paragraph"})",
      R"({"type":"paragraph","content":[{"text":" \u00a0 "}]})",
      R"({"type":"image","attrs":{"src":"x"}})",
  };
  // The breakers produce different numbers of elements, so just the last one is compared. An image
  // prints nothing at all and still ends the run, as does a paragraph holding nothing but ordinary
  // and no-break spaces.
  for (std::string_view breaker : breakers) {
    const auto out = flow(blocks({k_p1, breaker, k_p2}));
    EXPECT_EQ(out.back(), "p|Two.") << breaker;
  }
}

struct FlowCase {
  std::string_view name;
  std::string blocks;
  // Expected output in the notation of describe(), in order and complete, so a missing or extra
  // gap fails the case as well.
  std::vector<std::string> elements;
};

// Insets add up with nesting: a list level adds 8 and a quote 10, so a list in a quote, or a quote
// in a list, stands at 18 and a quote in a quote at 20. The gaps before and after belong to the
// outermost block; nested ones add none. Text inside a quote is italic, its lists included. An
// empty list item still uses up its number and prints "2. ", and a paragraph placed directly in a
// list counts as an item.
TEST(PdfFlow, LaysOutEveryBlock) {
  // Some fallbacks are easy to miss. A heading deeper than level 3 uses the third size, 13, and a
  // level that is missing or given as text counts as 1. Bold or italic moves to the whole
  // paragraph when all its runs share it, but a hard break prevents that even if both halves are
  // bold. An indented paragraph keeps its spaces when centred, as "p c|    b".
  const FlowCase cases[] = {
      {"hard break: two elements, only the first indented",
       blocks(
           {k_p1,
            R"({"type":"paragraph","content":[{"text":"a"},{"type":"hardBreak"},{"text":"b"}]})"}),
       {"p|One.", "p|    a", "p|b"}},
      {"leading hard break: no line indented",
       blocks({k_p1, R"({"type":"paragraph","content":[{"type":"hardBreak"},{"text":"b"}]})"}),
       {"p|One.", "p|b"}},
      {"all bold",
       blocks(
           {R"({"type":"paragraph","content":[{"text":"a","marks":[{"type":"bold"}]},{"text":"b","marks":[{"type":"italic"},{"type":"bold"}]}]})"}),
       {"p b|ab"}},
      {"all bold and italic",
       blocks(
           {R"({"type":"paragraph","content":[{"text":"a","marks":[{"type":"bold"},{"type":"italic"}]}]})"}),
       {"p b i|a"}},
      {"one bold word",
       blocks(
           {R"({"type":"paragraph","content":[{"text":"a","marks":[{"type":"bold"}]},{"text":"b"}]})"}),
       {"p|ab"}},
      {"a hard break clears the style",
       blocks(
           {R"({"type":"paragraph","content":[{"text":"a","marks":[{"type":"bold"}]},{"type":"hardBreak"},{"text":"b","marks":[{"type":"bold"}]}]})"}),
       {"p|a", "p|b"}},
      {"aligned",
       blocks({R"({"type":"paragraph","attrs":{"textAlign":"right"},"content":[{"text":"a"}]})",
               R"({"type":"paragraph","attrs":{"textAlign":"center"},"content":[{"text":"b"}]})",
               R"({"type":"paragraph","attrs":{"textAlign":"justify"},"content":[{"text":"c"}]})"}),
       {"p r|a", "p c|    b", "p|    c"}},
      {"empty paragraph", blocks({R"({"type":"paragraph","content":[]})"}), {"gap 0.3"}},
      {"headings by level",
       blocks(
           {R"({"type":"heading","attrs":{"level":1},"content":[{"text":"A"}]})",
            R"({"type":"heading","attrs":{"level":2,"textAlign":"center"},"content":[{"text":"B"}]})",
            R"({"type":"heading","attrs":{"level":4},"content":[{"text":"C"}]})",
            R"({"type":"heading","content":[{"text":"D"}]})",
            R"({"type":"heading","attrs":{"level":"2"},"content":[{"text":"E"}]})"}),
       {"gap 0.5", "p b 22|A", "gap 0.3", "gap 0.5", "p b c 16|B", "gap 0.3", "gap 0.5", "p b 13|C",
        "gap 0.3", "gap 0.5", "p b 22|D", "gap 0.3", "gap 0.5", "p b 22|E", "gap 0.3"}},
      {"block quote, empty children skipped",
       blocks(
           {R"({"type":"blockquote","content":[{"type":"paragraph","content":[{"text":"q"}]},{"type":"paragraph"}]})"}),
       {"gap 0.3", "p i in 0,0,0,10|q", "gap 0.3"}},
      {"bullet list with a nested list: each item its own paragraph, one step further in",
       blocks(
           {R"({"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"text":"a"}]},{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"text":"b1"}]}]},{"type":"listItem","content":[{"type":"paragraph","content":[{"text":"b2"}]}]}]}]}]})"}),
       {"gap 0.2", "p in 0,0,0,8|\u2022 a", "p in 0,0,0,16|\u2022 b1", "p in 0,0,0,16|\u2022 b2",
        "gap 0.2"}},
      {"a list item's paragraphs each on their own",
       blocks(
           {R"({"type":"orderedList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"text":"a"}]},{"type":"paragraph","content":[{"text":"more"}]}]}]})"}),
       {"gap 0.2", "p in 0,0,0,8|1. a", "p in 0,0,0,8|more", "gap 0.2"}},
      {"a list inside a quote, and a quote inside a quote",
       blocks(
           {R"({"type":"blockquote","content":[{"type":"paragraph","content":[{"text":"q1"}]},{"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"text":"x"}]}]}]},{"type":"blockquote","content":[{"type":"paragraph","content":[{"text":"q2"}]},{"type":"paragraph","content":[{"text":"q3"}]}]}]})"}),
       {"gap 0.3", "p i in 0,0,0,10|q1", "p i in 0,0,0,18|\u2022 x", "p i in 0,0,0,20|q2",
        "p i in 0,0,0,20|q3", "gap 0.3"}},
      {"an item that opens with a quote prints its number alone",
       blocks(
           {R"({"type":"orderedList","content":[{"type":"listItem","content":[{"type":"blockquote","content":[{"type":"paragraph","content":[{"text":"q"}]}]}]}]})"}),
       {"gap 0.2", "p in 0,0,0,8|1. ", "p i in 0,0,0,18|q", "gap 0.2"}},
      {"ordered list numbered from 1 whatever its start",
       blocks(
           {R"({"type":"orderedList","attrs":{"start":5},"content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"text":"a"}]}]},{"type":"listItem"},{"type":"paragraph","content":[{"text":"c"}]}]})"}),
       {"gap 0.2", "p in 0,0,0,8|1. a", "p in 0,0,0,8|2. ", "p in 0,0,0,8|3. c", "gap 0.2"}},
      {"code block",
       blocks({R"({"type":"codeBlock","content":[{"text":"x = 1\ny = 2"}]})"}),
       {"gap 0.2", "p 10 in 2,2,2,6|x = 1\ny = 2", "gap 0.2"}},
      {"scene break",
       blocks({R"({"type":"horizontalRule"})"}),
       {"gap 0.5", "p c 11|\u2022  \u2022  \u2022", "gap 0.5"}},
      {"other nodes with text",
       blocks({R"({"type":"details","content":[{"text":"d"}]})",
               R"({"type":"image","attrs":{"src":"data:"}})"}),
       {"p|d"}},
  };
  for (const FlowCase& c : cases) {
    // The case name is the message because all rows share this one check, which goes on to the
    // next row after a failure.
    EXPECT_THAT(flow(c.blocks), ElementsAreArray(c.elements)) << c.name;
  }
  // Themes change sizes and gaps: Literary's scene break is 14 points,
  // Modern's empty paragraph 0.2 lines.
  EXPECT_THAT(flow(blocks({R"({"type":"horizontalRule"})"}), ThemeId::literary),
              ElementsAre("gap 0.5", "p c 14|\u2766", "gap 0.5"));
  EXPECT_THAT(flow(blocks({R"({"type":"paragraph"})"}), ThemeId::modern), ElementsAre("gap 0.2"));
  // Content that is an object and not a list gives an empty flow, not an error.
  EXPECT_THAT(flow("{}"), ElementsAre());
}

// Calls the opening on its own. The gaps of 3 lines before and 1 line after, seen in the book
// tests, are added by build_pdf_document and do not appear here.
std::vector<std::string> opening(ThemeId theme, std::string_view title) {
  std::vector<PdfElement> out;
  chapter_opening(theme_record(theme), title, out);
  std::vector<std::string> described;
  for (const PdfElement& e : out) described.push_back(describe(e));
  return described;
}

TEST(PdfChapters, OpenByTheThemesStyle) {
  std::string rule;
  for (int i = 0; i < 20; ++i) rule += "\u2500";
  EXPECT_THAT(opening(ThemeId::classic, "Straße"), ElementsAre("p b c 22|Straße"));
  EXPECT_THAT(opening(ThemeId::book_club, "Straße"), ElementsAre("p i c 20|Straße"));
  EXPECT_THAT(opening(ThemeId::modern, "Straße"),
              ElementsAre("p b 24|Straße", "gap 0.2", "p 8|" + rule));
  // Upper-casing must follow Unicode and may lengthen the text: one ß becomes SS, which a
  // conversion character by character would miss.
  EXPECT_THAT(opening(ThemeId::manuscript, "Straße"), ElementsAre("p b 12|STRASSE"));
  EXPECT_THAT(
      opening(ThemeId::literary, "Straße"),
      ElementsAre("p c 12|\u2766", "gap 0.5", "p c 20|STRASSE", "gap 0.3", "p c 12|\u2766"));
}

class PdfBook : public ExportTest {};

// The break that ends the title page also starts the first section; after that a break stands
// between sections and none follows the last. Three sections therefore show three breaks. Content
// that is null adds nothing, so the back matter is its opening gap alone.
TEST_F(PdfBook, StartsWithTheTitlePageAndOpensEverySectionOnANewPage) {
  const std::vector<PdfSection> sections = {
      {"Front",
       parse(R"({"type":"doc","content":[{"type":"paragraph","content":[{"text":"f"}]}]})"),
       "front-matter"},
      {"One", parse(R"({"type":"doc","content":[{"type":"paragraph"}]})"), "chapter"},
      {"Back", parse("null"), "back-matter"},
  };
  auto doc = build_pdf_document("Title", "Ann", sections, theme_record(ThemeId::classic));
  ASSERT_TRUE(doc.ok()) << doc.error();
  std::vector<std::string> described;
  for (const PdfElement& e : doc->elements) described.push_back(describe(e));
  EXPECT_THAT(
      described,
      ElementsAre("gap 4", "p b c 26|Title", "gap 1.5", "p c 16|Ann", "break",  // title page
                  "gap 2", "p|f",                                               // front matter
                  "break", "gap 3", "p b c 22|One", "gap 1", "gap 0.3",         // chapter
                  "break", "gap 2"));                                           // back matter
  // Literary's title is upper-cased and not bold.
  auto literary = build_pdf_document("Straße", "", {}, theme_record(ThemeId::literary));
  ASSERT_TRUE(literary.ok());
  // The title is 4 points above the theme's largest heading in both books: 22 gives 26 for
  // Classic, 20 gives 24 for Literary.
  EXPECT_EQ(describe(literary->elements[1]), "p c 24|STRASSE");
  // An empty author and no sections still leave five elements, the fixed count that the chapter
  // tests skip.
  EXPECT_EQ(literary->elements.size(), 5u);
  EXPECT_EQ(literary->page.family, PdfFontFamily::cormorant_garamond);
}

TEST(PdfPage, TakesTheThemesSizeAndGrowsByTheBleed) {
  Theme t = theme_for_export("classic", parse_trim_size("pocket"));
  PdfPageSetup page = page_setup_for(t);
  EXPECT_DOUBLE_EQ(page.width, 127.0);
  EXPECT_DOUBLE_EQ(page.height, 203.2);
  EXPECT_DOUBLE_EQ(page.margin_right, 15.0);
  EXPECT_EQ(page.base_size, 11);
  EXPECT_DOUBLE_EQ(page.line_spacing, 1.4);
  // Bleed is off in all five themes, so it is switched on by hand in this copy.
  t.bleed = true;
  page = page_setup_for(t);
  // The width grows by one bleed of 3.175 and the height by two, as the left edge gets none. The
  // top, right and bottom margins grow by the same amount, so the text area keeps its size: the
  // width gains 3.175 and the right margin takes it up, 15.0 becoming 18.175.
  EXPECT_DOUBLE_EQ(page.width, 127.0 + 3.175);
  EXPECT_DOUBLE_EQ(page.height, 203.2 + 6.35);
  EXPECT_DOUBLE_EQ(page.margin_top, t.margin_top + 3.175);
  EXPECT_DOUBLE_EQ(page.margin_right, 15.0 + 3.175);
  EXPECT_DOUBLE_EQ(page.margin_bottom, t.margin_bottom + 3.175);
  EXPECT_DOUBLE_EQ(page.margin_left, t.margin_left);
}

}  // namespace
}  // namespace korvi::exporter::testing
