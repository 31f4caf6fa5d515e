// The books the export writes, checked by epubcheck: a full book with cover
// and ISBN, an empty spine, an empty title and author, hostile content,
// sections with nothing to show beside a PNG cover saved as .jpg, and a
// "cover" that is no picture. epubcheck is a Java program that takes seconds
// per run, so the books are checked at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "export/export_frame.hpp"
#include "export_test_support.hpp"

namespace korvi::exporter::testing {
namespace {

// The smallest valid PNG: one transparent pixel.
constexpr std::string_view k_png_base64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";

// The result is written to disk as a cover, once under a .png name and once under .jpg, while the
// base64 text above goes into a chapter as an image source.
std::string png_bytes() {
  // Decoded once by hand from the base64 above would be unreadable; let the
  // export decode it through a data: address instead and write the raw bytes
  // from a known-good table here.
  static const unsigned char bytes[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
      0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
      0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0xDA, 0x63, 0x64, 0x60, 0xF8, 0x5F,
      0x0F, 0x00, 0x02, 0x87, 0x01, 0x80, 0xEB, 0x47, 0xBA, 0x92, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
      0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // The length is passed along because the table holds zero bytes: a string built from the pointer
  // alone would end at the first of them, after eight bytes.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Not ready for use as it stands: the image source ends in the three letters PNG, which with_png
// swaps for base64 image data. The rest mixes what must nest and what must be escaped, such as an
// ordered list starting at 3 inside a bullet item, and a less-than sign in code.
constexpr std::string_view k_full_chapter = R"json({"type":"doc","content":[
  {"type":"heading","attrs":{"level":2,"textAlign":"center"},"content":[{"type":"text","text":"Arrival"}]},
  {"type":"paragraph","content":[{"type":"text","text":"It was "},{"type":"text","marks":[{"type":"italic"}],"text":"late"},
    {"type":"text","text":", and "},{"type":"text","marks":[{"type":"bold"},{"type":"underline"}],"text":"cold"},
    {"type":"text","text":" & dark."},{"type":"hardBreak"},{"type":"text","marks":[{"type":"strike"}],"text":"gone"},
    {"type":"text","marks":[{"type":"code"}],"text":"x<y"},{"type":"text","marks":[{"type":"subscript"}],"text":"2"},
    {"type":"text","marks":[{"type":"superscript"}],"text":"3"},
    {"type":"text","marks":[{"type":"link","attrs":{"href":"https://example.com/a?b=1&c=2"}}],"text":"a link"},
    {"type":"text","marks":[{"type":"inlineComment","attrs":{"commentText":"fix","commentId":"c1"}}],"text":" noted"}]},
  {"type":"horizontalRule"},
  {"type":"blockquote","content":[{"type":"paragraph","content":[{"type":"text","text":"A quote."}]}]},
  {"type":"bulletList","content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"one"}]}]},
    {"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"two"}]},
      {"type":"orderedList","attrs":{"start":3},"content":[{"type":"listItem","content":[{"type":"paragraph","content":[{"type":"text","text":"three"}]}]}]}]}]},
  {"type":"codeBlock","attrs":{"language":"js"},"content":[{"type":"text","text":"let a = 1;\nlet b = a < 2;"}]},
  {"type":"image","attrs":{"src":"data:image/png;base64,PNG","alt":"A dot"}},
  {"type":"paragraph","attrs":{"textAlign":"justify"},"content":[{"type":"text","text":"The end."}]}
]})json";

constexpr std::string_view k_hostile_chapter = R"json({"type":"doc","content":[
  {"type":"heading","attrs":{"level":0},"content":[{"type":"text","text":"Level zero \u0001\u0008 <script>alert(1)</script>"}]},
  {"type":"heading","attrs":{"level":9},"content":[{"type":"text","text":"Level nine \uFFFE\uFFFF"}]},
  {"type":"Heading","content":[{"type":"text","text":"not a heading"}]},
  {"type":"paragraph","attrs":{"textAlign":"left; color: red\" onclick=\"x"},"content":[{"type":"text","text":"quotes \" and ' and ]]> and &amp;"}]},
  {"type":"paragraph","content":[{"type":"text","marks":[{"type":"link","attrs":{"href":"javascript:void 0"}}],"text":"js"},
    {"type":"text","marks":[{"type":"link","attrs":{"href":"#nowhere"}},{"type":"link","attrs":{"href":"https://a.example/"}}],"text":"nested"},
    {"type":"text","marks":[{"type":"link"}],"text":"bare"},
    {"type":"text","marks":[{"type":"link","attrs":{"href":"https://a.example/a b/\u00fc?q=<x>&r=\"1\"#f"}}],"text":"odd"},
    {"type":"text","marks":[{"type":"link","attrs":{"href":"mailto:ann@example.com"}}],"text":"mail"},{"type":"text","marks":[{"type":"bold"}]},{"type":"text","text":42}]},
  {"type":"bulletList","content":[]},
  {"type":"orderedList","attrs":{"start":-3},"content":[{"type":"paragraph"}]},
  {"type":"blockquote","content":[]},
  {"type":"blockquote","content":[{"type":"text","text":"inline at block level"}]},
  {"type":"hardBreak"},
  {"type":"image","attrs":{"src":"https://example.com/remote.png","alt":"remote"}},
  {"type":"image","attrs":{"src":"data:image/svg+xml;base64,PHN2Zz48L3N2Zz4=","alt":"svg"}},
  {"type":"image","attrs":{"src":"data:image/png;base64,bm90IGEgcG5n","alt":"not a png"}},
  {"type":"image"},
  {"type":"text","text":"text at top level"},
  {"type":"paragraph","content":"not a list"},
  {"type":"paragraph","content":[{"type":"text","text":"soft\u00adhyphen\u200Bzero width"}]},
  42, null, "string"
]})json";

// The 10 is the length of "base64,PNG". In a document without that text find returns npos, and
// replace then throws std::out_of_range.
std::string with_png(std::string_view doc) {
  std::string s(doc);
  s.replace(s.find("base64,PNG"), 10, "base64," + std::string(k_png_base64));
  return s;
}

// The empty subclass gives these slow runs a suite name of their own, by which a test filter can
// pick or leave them out.
class EpubcheckTest : public ExportTest {};

TEST_F(EpubcheckTest, EveryBookPassesWithoutErrorsOrWarnings) {
#if defined(__SANITIZE_ADDRESS__)
  // GTEST_SKIP returns from the test body, so in such a build none of the projects below is made.
  GTEST_SKIP() << "the books are the same in a sanitizer build; epubcheck runs in the plain one";
#endif
  // Five sections are listed, but the project below gets files for four: 02-missing has none and
  // must still end up as a valid page. The title with the ampersand and angle brackets has to be
  // escaped wherever the book repeats it.
  const std::string spine = R"([{"type":"front-matter","file":"title-page","title":"Title Page"},
    {"type":"front-matter","file":"dedication","title":"Dedication"},
    {"type":"chapter","file":"01-arrival","title":"Arrival & <More>"},
    {"type":"chapter","file":"02-missing","title":"Missing File"},
    {"type":"back-matter","file":"about-the-author","title":"About the Author"}])";
  const fs::path full = make_project(
      "full",
      manifest_json("The Cat's Tale", "Ann Author", spine,
                    R"(,"subtitle":"A Story","language":"de","isbn":"978-3-16-148410-0","publisher":"Korvi Press","theme":"literary")"),
      {{"front-matter/title-page", R"({"type":"doc","content":[{"type":"heading","attrs":{"level":1},"content":[{"type":"text","text":"The Cat's Tale"}]}]})"},
       {"front-matter/dedication", R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"For Bo."}]}]})"},
       {"chapters/01-arrival", with_png(k_full_chapter)},
       {"back-matter/about-the-author", R"({"type":"doc","content":[{"type":"paragraph"}]})"}});
  // copy_file does not create the folder it copies into, so the folder comes first.
  fs::create_directories(full / "assets");
  fs::copy_file(fs::path(KORVI_TEST_FIXTURES) / "cover.jpg", full / "assets" / "cover.jpg");
  // With both covers present the export has to settle on one; the container test in
  // export_frame_test.cpp expects cover.jpg to win.
  write_text(full / "assets" / "cover.png", png_bytes());

  // EPUB wants at least one item in the package's reading order, so a book without sections is a
  // case of its own.
  const fs::path empty_spine = make_project("empty-spine", manifest_json("Nothing Yet", "Ann", "[]"));
  // A package must have a title and a language that are not empty, and here both are given as
  // empty strings, so defaults have to step in.
  const fs::path untitled = make_project(
      "untitled", manifest_json("", "", R"([{"type":"chapter","file":"one","title":""}])", R"(,"language":"")"),
      {{"chapters/one", R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Hi."}]}]})"}});
  const fs::path hostile = make_project(
      "hostile",
      manifest_json("<b>Bad</b> & \\u0001 \\\"title\\\"", "O'Brien <x>",
                    R"([{"type":"chapter","file":"bad","title":"]]> & <"},{"type":"back-matter","file":"notes","title":"\u0007"}])",
                    R"(,"language":"not a language!","publisher":"<&>","subtitle":"\u0002","theme":"  BOOKCLUB ","trimSize":"nonsense")"),
      {{"chapters/bad", k_hostile_chapter}});

  // Each chapter holds nothing a page can show.
  const std::pair<std::string_view, std::string_view> nothing_to_show[] = {
      {"no-blocks", R"({"type":"doc","content":[]})"},
      {"no-content", R"({"type":"doc"})"},
      {"not-a-document", R"("just text")"},
      {"a-number", "42"},
      {"empty-list", R"({"type":"doc","content":[{"type":"bulletList","content":[]}]})"},
      {"empty-quote", R"({"type":"doc","content":[{"type":"blockquote"}]})"},
      {"dropped-image",
       R"({"type":"doc","content":[{"type":"image","attrs":{"src":"https://example.com/a.png"}}]})"},
      {"unknown-node", R"({"type":"doc","content":[{"type":"mystery","attrs":{}}]})"},
  };
  // Holds a JSON array under construction. A size above 1 means an entry already follows the
  // bracket, so the first entry gets no comma and the later ones do. The closing bracket is added
  // where the manifest is made.
  std::string empty_spine_entries = "[";
  for (const auto& [file, doc] : nothing_to_show) {
    empty_spine_entries += std::string(empty_spine_entries.size() > 1 ? "," : "") +
                           R"({"type":"chapter","file":")" + std::string(file) +
                           R"(","title":")" + std::string(file) + "\"}";
  }
  const fs::path empty_sections =
      make_project("empty-sections", manifest_json("Blank Pages", "Ann", empty_spine_entries + "]"));
  // The file names must match those in the spine: a mismatch would turn a chapter into a missing
  // file, which is a different case from a file with nothing to show.
  for (const auto& [file, doc] : nothing_to_show)
    write_text(empty_sections / "chapters" / (std::string(file) + ".json"), doc);
  // The cover's kind comes from its bytes, not its name.
  write_text(empty_sections / "assets" / "cover.jpg", png_bytes());

  // A readable file that is no picture must not stop the export, unlike a folder in the cover's
  // place, for which export_frame_test.cpp expects an error.
  const fs::path text_cover = make_project("text-cover", manifest_json("Covered", "Ann", "[]"));
  write_text(text_cover / "assets" / "cover.jpg", "not a picture at all");

  std::vector<std::string> books;
  // The exports run one after another, and a failed one ends the test here, before the Java
  // programs start. Without an output path each book lands in its own project, so equal titles
  // could not collide.
  for (const fs::path& project : {full, empty_spine, untitled, hostile, empty_sections, text_cover}) {
    auto result = export_epub(project.string(), std::nullopt);
    ASSERT_TRUE(result.ok()) << project << ": " << result.error();
    books.push_back(result->path);
  }
  // One Java program per book, all at once; each leaves its report and exit
  // status beside the book.
  std::string command;
  // The parentheses tie the echo to its own java run, and the semicolon, unlike &&, records the
  // status of a failed run too. The trailing & sends the group to the background, so the next book
  // starts without waiting.
  for (const std::string& book : books) {
    command += "(java -jar /usr/share/java/epubcheck.jar " + shell_quoted(book) + " > " + shell_quoted(book + ".log") +
               " 2>&1; echo $? > " + shell_quoted(book + ".status") + ") & ";
  }
  // Without the wait the shell could return while reports are still being written. A plain wait
  // does not pass on the status of the runs, which is why each one is kept in a file.
  run_command(command + "wait");
  for (const std::string& book : books) {
    SCOPED_TRACE(book);
    const std::string report = read_text(book + ".log");
    // The newline comes from echo. A failed expectation prints the whole report and lets the loop
    // go on to the other books.
    EXPECT_EQ(read_text(book + ".status"), "0\n") << report;
    // The exit status alone is not enough, since by default epubcheck also ends with 0 when it has
    // found warnings.
    EXPECT_THAT(report, ::testing::HasSubstr("No errors or warnings detected")) << report;
  }
}

}  // namespace
}  // namespace korvi::exporter::testing
