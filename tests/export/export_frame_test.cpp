// The export commands end to end on small projects: where the file goes,
// what the answer says, the error texts, and that a failed export leaves the
// earlier file alone. The books themselves are read back with libzip and
// poppler's tools.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include "export/export_frame.hpp"
#include "export/themes.hpp"
#include "export_test_support.hpp"

namespace korvi::exporter::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// The tests that use this spine write no file for 02-gone or about-the-author, so it also covers
// absent sections.
constexpr std::string_view k_spine =
    R"([{"type":"front-matter","file":"title-page","title":"Title Page"},
  {"type":"chapter","file":"01-arrival","title":"Arrival"},
  {"type":"chapter","file":"02-gone","title":"Gone"},
  {"type":"back-matter","file":"about-the-author","title":"About"}])";
constexpr std::string_view k_chapter =
    R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Quietly the cat arrived."}]},
    {"type":"paragraph","content":[{"type":"text","text":"Nobody saw."}]}]})";

struct ZipEntry {
  std::string name;
  std::string data;
  zip_uint16_t method = 0;
};

// Returns the entries in the order of the archive, which the container test compares. A file that
// cannot be opened as a zip gives an empty list, so a later lookup through entry reports the name
// as absent.
std::vector<ZipEntry> read_zip(const std::string& path) {
  std::vector<ZipEntry> entries;
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
  if (!za) return entries;
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    // libzip counts entries in a signed type, where a negative value can signal an error, but
    // takes the index unsigned, hence the cast.
    const auto index = static_cast<zip_uint64_t>(i);
    zip_stat_t st;
    zip_stat_index(za, index, 0, &st);
    // The name is copied because st.name points into memory the archive owns, which is gone after
    // zip_close. st.size is the uncompressed size, so the buffer has room for the whole entry.
    ZipEntry e{st.name, std::string(st.size, '\0'), st.comp_method};
    zip_file_t* f = zip_fopen_index(za, index, 0);
    zip_fread(f, e.data.data(), st.size);
    zip_fclose(f);
    entries.push_back(std::move(e));
  }
  zip_close(za);
  return entries;
}

// An absent entry gives a text such as "(no OEBPS/toc.ncx)" rather than an empty string, so a
// failed match names what was missing.
std::string entry(const std::vector<ZipEntry>& entries, std::string_view name) {
  for (const ZipEntry& e : entries) {
    if (e.name == name) return e.data;
  }
  return "(no " + std::string(name) + ")";
}

class ExportFrameTest : public ExportTest {
 protected:
  // A caller that passes extra fields replaces both defaults, the ISBN and the theme. The
  // container test leaves the theme out this way and expects the classic stylesheet. The title is
  // chosen for its apostrophe and exclamation mark, which shape the file name and need escaping in
  // XML.
  fs::path book(std::string_view extra = R"(,"isbn":"978-1-4028-9462-6","theme":"modern")") {
    return make_project("book", manifest_json("The Cat's Tale!", "Ann Author", k_spine, extra),
                        {{"chapters/01-arrival", k_chapter},
                         {"front-matter/title-page", R"({"type":"doc","content":[]})"}});
  }
};

TEST_F(ExportFrameTest, WritesIntoTheExportsFolderAndAnswersWhatItWrote) {
  const fs::path project = book();
  // Both exports have the same signature, so one loop can drive them through function pointers.
  // They share the project, and on the second pass the EPUB is still in the folder.
  for (const auto& [format, run] :
       {std::pair{"epub", &export_epub}, std::pair{"pdf", &export_pdf}}) {
    SCOPED_TRACE(format);
    auto result = run(project.string(), std::nullopt);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->path,
              (project / "exports" / (std::string("the-cat-s-tale.") + format)).string());
    EXPECT_EQ(result->format, format);
    EXPECT_EQ(result->size_bytes, fs::file_size(result->path));
    // Of the four spine entries the two of type chapter are counted; the title page and the back
    // matter are not.
    EXPECT_EQ(result->chapter_count, 2u);  // the missing chapter file counts too
    // Nothing but the book is left in the folder.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(project / "exports"))
      names.push_back(e.path().filename());
    // Looking for names with a leading dot, instead of expecting a single file, lets the PDF pass
    // tolerate the EPUB made before it.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) { return n.starts_with("."); }),
              0);
  }
}

TEST_F(ExportFrameTest, NamesFilesAfterTheTitle) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"The Cat's Tale!", "the-cat-s-tale"},
      {"  \u00dcn\u00efcode   Nights ", "\u00fcn\u00efcode-nights"},
      {"\u0130stanbul", "i-stanbul"},
      {"", ""},
      {"!!! ???", ""},
      {"Tom\u00a0&\u00a0Jerry 2", "tom-jerry-2"},
  };
  for (const auto& [title, slug] : cases) EXPECT_EQ(export_file_slug(title), slug) << title;

  // The title "?" has an empty slug. The name "untitled" is put in by the export, not by
  // export_file_slug, which returns the empty string as the cases above show.
  const fs::path project = make_project("untitled", manifest_json("?", "", "[]"));
  auto epub = export_epub(project.string(), std::nullopt);
  auto pdf = export_pdf(project.string(), std::nullopt);
  ASSERT_TRUE(epub.ok() && pdf.ok());
  EXPECT_EQ(fs::path(epub->path).filename(), "untitled.epub");
  EXPECT_EQ(fs::path(pdf->path).filename(), "untitled.pdf");
  EXPECT_EQ(epub->chapter_count, 0u);
}

TEST_F(ExportFrameTest, FailsWithTheStepThatFailed) {
  const fs::path missing = root_ / "nowhere";
  const fs::path broken = make_project("broken", "{\"title\":");
  // The comma before the closing brace is not valid JSON, so this section exists and can be read
  // but does not parse.
  const fs::path bad_section = make_project("bad-section", manifest_json("T", "A", k_spine),
                                            {{"chapters/01-arrival", "{\"type\":\"doc\",}"}});
  const fs::path folder_section = make_project("folder-section", manifest_json("T", "A", k_spine));
  // A folder under the section's file name is there but cannot be read as a file. That sets it
  // apart from an absent section, which is no error.
  fs::create_directories(folder_section / "chapters" / "01-arrival.json");
  const fs::path escaping = make_project(
      "escaping",
      manifest_json("T", "A", R"([{"type":"chapter","file":"../../secret","title":"S"}])"));
  // A valid document waits outside the project, so following the name would make the export
  // succeed. The expected error shows that the name itself is refused.
  write_text(root_ / "secret.json", R"({"type":"doc","content":[]})");
  const fs::path folder_cover = book();
  fs::create_directories(folder_cover / "assets" / "cover.jpg");

  struct Case {
    std::string_view name;
    fs::path project;
    std::optional<std::string> output;
    // The expected texts are prefixes because the rest may come from the system or the parser,
    // whose wording the test does not fix.
    std::string epub_error;  // the start of the error text
    std::string pdf_error;
  };
  // Has no extension yet: the right one is added for each format below, so that the extension
  // check passes and the missing folder is what fails.
  const std::string abs_missing_dir = (root_ / "no-such-dir" / "book").string();
  // The rows for a relative path and a wrong extension reuse the project whose section does not
  // parse. Getting the path error from them proves that the output path is checked before the
  // sections are read.
  const Case cases[] = {
      {"no manifest", missing, std::nullopt,
       "Failed to read manifest: ", "Failed to read manifest: "},
      {"bad manifest", broken, std::nullopt,
       "Failed to parse manifest: ", "Failed to parse manifest: "},
      {"bad section", bad_section, std::nullopt,
       "Failed to parse 01-arrival: ", "Failed to parse 01-arrival: "},
      {"unreadable section", folder_section, std::nullopt,
       "Failed to read 01-arrival: ", "Failed to read 01-arrival: "},
      {"section outside the project", escaping, std::nullopt,
       "Failed to read ../../secret: Invalid file name",
       "Failed to read ../../secret: Invalid file name"},
      {"relative output", bad_section, "book.epub", "Output path must be absolute: book.epub",
       "Output path must be absolute: book.epub"},
      {"wrong extension", bad_section, "/tmp/book.txt",
       "Output path must end in .epub: /tmp/book.txt",
       "Output path must end in .pdf: /tmp/book.txt"},
      {"output folder missing", book(), std::nullopt, "", ""},  // replaced below
  };
  for (const Case& c : cases) {
    if (c.name == "output folder missing") continue;
    auto epub = export_epub(c.project.string(), c.output);
    auto pdf = export_pdf(c.project.string(), c.output);
    ASSERT_FALSE(epub.ok()) << c.name;
    ASSERT_FALSE(pdf.ok()) << c.name;
    EXPECT_THAT(epub.error(), StartsWith(c.epub_error)) << c.name;
    EXPECT_THAT(pdf.error(), StartsWith(c.pdf_error)) << c.name;
  }
  // A project without sections leaves nothing else to fail, so the error must come from the output
  // file. The two formats put different prefixes in front of it.
  const fs::path fresh = make_project("fresh", manifest_json("T", "A", "[]"));
  auto epub = export_epub(fresh.string(), abs_missing_dir + ".epub");
  ASSERT_FALSE(epub.ok());
  EXPECT_THAT(epub.error(), StartsWith("Failed to create output file: ")) << epub.error();
  auto pdf = export_pdf(fresh.string(), abs_missing_dir + ".pdf");
  ASSERT_FALSE(pdf.ok());
  EXPECT_THAT(pdf.error(), StartsWith("Failed to render PDF: "));
  EXPECT_FALSE(fs::exists(root_ / "no-such-dir"));  // the export creates no folder there

  // A cover that is present but unreadable stops the EPUB export, while a project without a cover
  // exports normally.
  auto cover = export_epub(folder_cover.string(), std::nullopt);
  ASSERT_FALSE(cover.ok());
  EXPECT_THAT(cover.error(), StartsWith("Failed to read cover: "));
}

TEST_F(ExportFrameTest, AFailedExportLeavesTheEarlierFileWhole) {
  const fs::path project = book();
  for (const auto& run : {&export_epub, &export_pdf}) {
    // Restores the good chapter, because the pass before left "not json" in it and the first
    // export of this pass has to succeed.
    write_text(project / "chapters" / "01-arrival.json", k_chapter);
    auto first = run(project.string(), std::nullopt);
    ASSERT_TRUE(first.ok()) << first.error();
    const std::string before = read_text(first->path);

    write_text(project / "chapters" / "01-arrival.json", "not json");
    auto second = run(project.string(), std::nullopt);
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(read_text(first->path), before);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(project / "exports")) ++files;
    // The PDF pass works in the folder that already holds the EPUB, hence two files instead of
    // one.
    EXPECT_EQ(files, run == &export_epub ? 1u : 2u);  // no temporary file stays behind
  }
}

// Opening the target for writing would follow the link and overwrite victim.txt. The book has to
// take the place of the link itself, which is why the test checks both the victim's text and the
// kind of the target.
TEST_F(ExportFrameTest, ReplacesALinkAtTheTargetInsteadOfWritingThroughIt) {
  const fs::path project = book();
  const fs::path victim = root_ / "victim.txt";
  write_text(victim, "keep me");
  // The links need an existing folder, and no export has run yet that could have created it.
  fs::create_directories(project / "exports");
  for (std::string_view name : {"the-cat-s-tale.epub", "the-cat-s-tale.pdf"}) {
    fs::create_symlink(victim, project / "exports" / name);
  }
  ASSERT_TRUE(export_epub(project.string(), std::nullopt).ok());
  ASSERT_TRUE(export_pdf(project.string(), std::nullopt).ok());
  EXPECT_EQ(read_text(victim), "keep me");
  EXPECT_FALSE(fs::is_symlink(project / "exports" / "the-cat-s-tale.epub"));
  EXPECT_FALSE(fs::is_symlink(project / "exports" / "the-cat-s-tale.pdf"));

  // A given output path is used as it is, and a second export overwrites it.
  const std::string out = (root_ / "Given.EPUB").string();
  // The upper-case ending passes, so the extension check ignores case, and the path in the answer
  // keeps the spelling it was given.
  ASSERT_TRUE(export_epub(project.string(), out).ok());
  auto again = export_epub(project.string(), out);
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->path, out);
}

TEST_F(ExportFrameTest, PackagesTheBookAsAnEpubContainer) {
  const fs::path project =
      book(R"(,"isbn":"978-1-4028-9462-6","language":"fr","publisher":"P & Q","subtitle":"Sub")");
  write_text(project / "assets" / "cover.png", "\x89PNG\r\n\x1a\n");
  fs::copy_file(fs::path(KORVI_TEST_FIXTURES) / "cover.jpg", project / "assets" / "cover.jpg");
  auto result = export_epub(project.string(), std::nullopt);
  ASSERT_TRUE(result.ok()) << result.error();

  // The container format wants "mimetype" first, stored, without extra field.
  const std::string bytes = read_text(result->path);
  // A zip local header takes 30 bytes, followed here by the name with 8 and the content with 20,
  // so 58 bytes must be there before the fixed offsets below are read.
  ASSERT_GT(bytes.size(), 58u);
  EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04");
  EXPECT_EQ(bytes[8], 0);               // stored
  EXPECT_EQ(bytes[26], 8);              // name length
  // The length of the extra field takes two bytes; or-ing them gives 0 when both are 0. The
  // content then follows the name directly, which the comparison of 28 bytes from offset 30
  // depends on.
  EXPECT_EQ(bytes[28] | bytes[29], 0);  // no extra field
  EXPECT_EQ(bytes.substr(30, 28), "mimetypeapplication/epub+zip");

  const auto entries = read_zip(result->path);
  std::vector<std::string> names;
  for (const ZipEntry& e : entries) names.push_back(e.name);
  // The order matters as well as the names. Front matter, chapters and back matter share one
  // numbering by spine position, 000 to 003, and the section without a file keeps its number. Of
  // the two covers in the project only the .jpg is packed.
  EXPECT_THAT(
      names,
      ElementsAreArray({"mimetype", "META-INF/container.xml",
                        "META-INF/com.apple.ibooks.display-options.xml", "OEBPS/content.opf",
                        "OEBPS/toc.ncx", "OEBPS/nav.xhtml", "OEBPS/stylesheet.css",
                        "OEBPS/cover.jpg", "OEBPS/chapter_000.xhtml", "OEBPS/chapter_001.xhtml",
                        "OEBPS/chapter_002.xhtml", "OEBPS/chapter_003.xhtml", "OEBPS/toc.xhtml"}));
  EXPECT_EQ(entry(entries, "OEBPS/cover.jpg"),
            read_text(fs::path(KORVI_TEST_FIXTURES) / "cover.jpg"));
  EXPECT_EQ(entry(entries, "OEBPS/stylesheet.css"), theme_stylesheet("classic"));

  const std::string opf = entry(entries, "OEBPS/content.opf");
  // These pieces check escaping, with the apostrophe as &apos; and the ampersand as &amp;, and how
  // sections map to guide types: a chapter becomes "text", and this back matter becomes
  // "colophon".
  for (std::string_view piece :
       {"<dc:identifier id=\"epub-id-1\">978-1-4028-9462-6</dc:identifier>",
        "<dc:title>The Cat&apos;s Tale!</dc:title>", "<dc:language>fr</dc:language>",
        "<dc:creator opf:role=\"aut\">Ann Author</dc:creator>",
        "<dc:publisher>P &amp; Q</dc:publisher>", "<dc:description>Sub</dc:description>",
        "<reference type=\"title-page\" title=\"Title Page\" href=\"chapter_000.xhtml\" />",
        "<reference type=\"text\" title=\"Arrival\" href=\"chapter_001.xhtml\" />",
        "<reference type=\"colophon\" title=\"About\" href=\"chapter_003.xhtml\" />"}) {
    EXPECT_THAT(opf, HasSubstr(piece));
  }
  const std::string page = entry(entries, "OEBPS/chapter_001.xhtml");
  EXPECT_THAT(page, HasSubstr("lang=\"fr\" xml:lang=\"fr\""));
  EXPECT_THAT(page, HasSubstr("<title>Arrival</title>"));
  EXPECT_THAT(page, HasSubstr("<p>Quietly the cat arrived.</p>\n<p>Nobody saw.</p>\n"));
  // The deleted chapter is one empty paragraph.
  EXPECT_THAT(entry(entries, "OEBPS/chapter_002.xhtml"), HasSubstr("<body>\n<p></p>\n\n</body>"));
}

// A reading device knows a book by its identifier: every export of one project
// must carry the same one, or each re-export shows up as another book.
TEST_F(ExportFrameTest, GivesEveryBookWithoutIsbnOneLastingIdentifier) {
  // Uses EXPECT and an early return because the ASSERT macros need a function that returns void. A
  // failed export yields an empty string, which the size check on the first identifier would
  // catch.
  const auto identifier_of = [this](const fs::path& project) {
    auto result = export_epub(project.string(), std::nullopt);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
    if (!result.ok()) return std::string();
    const std::string opf = entry(read_zip(result->path), "OEBPS/content.opf");
    // The 30 is the length of the opening tag searched for, so the text starts right behind it and
    // runs up to the closing tag.
    const std::size_t at = opf.find("<dc:identifier id=\"epub-id-1\">") + 30;
    const std::string id = opf.substr(at, opf.find("</dc:identifier>", at) - at);
    EXPECT_THAT(entry(read_zip(result->path), "OEBPS/toc.ncx"), HasSubstr("content=\"" + id + "\""))
        << "the NCX carries the same identifier";
    return id;
  };
  const fs::path project = make_project("plain", manifest_json("", "", "[]", R"(,"language":"")"));
  const std::string first = identifier_of(project);
  EXPECT_EQ(first.substr(0, 9), "urn:uuid:");
  // 9 characters for "urn:uuid:" and 36 for a UUID written as 8-4-4-4-12 digits with four dashes.
  ASSERT_EQ(first.size(), 9u + 36u);
  // The version is the first digit of the third group: 8 digits, a dash, 4 digits and a dash put
  // it at index 14 of the UUID.
  EXPECT_EQ(first[9 + 14], '8') << "a name-based UUID of version 8";
  EXPECT_EQ(identifier_of(project), first) << "the same project, exported again";

  // A new title keeps the identifier; another project gets its own.
  write_text(project / "korvi.json", manifest_json("A New Title", "Someone", "[]"));
  EXPECT_EQ(identifier_of(project), first);
  // Title and author equal those just written to the first project, so a different identifier
  // cannot come from them. The creation time is swapped in place; 19 is the length of such a time
  // stamp.
  std::string other = manifest_json("A New Title", "Someone", "[]");
  other.replace(other.find("2026-01-01T00:00:00"), 19, "2026-02-03T04:05:06");
  EXPECT_NE(identifier_of(make_project("other", other)), first);

  // Empty fields must not reach the package as empty elements: language and title get defaults,
  // and the creator is left out.
  const fs::path plain = make_project("plain2", manifest_json("", "", "[]", R"(,"language":"")"));
  const std::string opf =
      entry(read_zip(export_epub(plain.string(), std::nullopt)->path), "OEBPS/content.opf");
  EXPECT_THAT(opf, HasSubstr("<dc:language>en</dc:language>"));
  EXPECT_THAT(opf, HasSubstr("<dc:title>Untitled</dc:title>"));
  EXPECT_THAT(opf, Not(HasSubstr("dc:creator")));
}

TEST(BookLanguage, KeepsWellFormedTagsOnly) {
  // Spaces around a tag are trimmed, the first part must be letters, and later parts may be
  // digits, as in es-419. A malformed tag is not repaired but replaced as a whole: "english!"
  // gives en, not english.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"en", "en"},         {"de-AT", "de-AT"}, {" fr ", "fr"},     {"zh-Hant-TW", "zh-Hant-TW"},
      {"es-419", "es-419"}, {"", "en"},         {"english!", "en"}, {"a b", "en"},
      {"-en", "en"},        {"en-", "en"},      {"1en", "en"},      {"toolonglanguage", "en"},
      {"\"><x", "en"},
  };
  for (const auto& [given, tag] : cases) EXPECT_EQ(book_language(given), tag) << given;
}

TEST_F(ExportFrameTest, PrintsEveryTrimSizeWithEmbeddedSubsetFonts) {
  // Page size in points for each trim size; without one the theme's own.
  const std::pair<std::string_view, std::string_view> sizes[] = {
      {"pocket", "360 x 576"},           {"pocket-plus", "378.142 x 576"},
      {"digest", "396 x 612"},           {"us-trade", "432 x 648"},
      {"b-format", "364.252 x 561.543"}, {"royal", "442.205 x 663.307"},
      {"a5", "419.528 x 595.276"},       {"", "432 x 648"},
  };
  int n = 0;
  for (const auto& [trim, points] : sizes) {
    // The counter keeps the project names distinct and usable even for the empty trim size.
    const fs::path project = make_project(
        "trim-" + std::to_string(n++),
        manifest_json("Size", "Ann", R"([{"type":"chapter","file":"one","title":"One"}])",
                      ",\"trimSize\":\"" + std::string(trim) + "\""),
        {{"chapters/one", k_chapter}});
    auto result = export_pdf(project.string(), std::nullopt);
    ASSERT_TRUE(result.ok()) << result.error();
    const CommandOutput info = run_command("pdfinfo " + shell_quoted(result->path));
    // The " pts" behind the numbers pins the end of the height, so 648 cannot match a longer value
    // such as 648.5.
    EXPECT_THAT(info.output, HasSubstr("Page size:       " + std::string(points) + " pts")) << trim;
    // One title page and one short chapter make two pages at each of these sizes.
    EXPECT_THAT(info.output, HasSubstr("Pages:           2")) << trim;
  }
}

TEST_F(ExportFrameTest, EmbedsSubsetsOfEveryThemesFontsAndKeepsTheTextExtractable) {
  const std::string_view themes[] = {"classic", "literary", "modern", "manuscript", "book-club"};
  for (std::string_view theme : themes) {
    SCOPED_TRACE(std::string(theme));
    // The chapter needs regular, bold, italic and bold italic text. The box-drawing and Cyrillic
    // characters may call for another font, and whichever font prints them has to be embedded as a
    // subset too.
    const fs::path project = make_project(
        std::string("theme-") + std::string(theme),
        manifest_json("Fonts \u00e0 la carte", "Zo\u00eb Writer",
                      R"([{"type":"chapter","file":"one","title":"The First"}])",
                      ",\"theme\":\"" + std::string(theme) + "\""),
        {{"chapters/one",
          R"({"type":"doc","content":[{"type":"paragraph","content":[{"type":"text","text":"Plain, "},{"type":"text","marks":[{"type":"bold"}],"text":"bold"}]},
            {"type":"paragraph","content":[{"type":"text","marks":[{"type":"italic"}],"text":"All italic"}]},
            {"type":"paragraph","content":[{"type":"text","marks":[{"type":"italic"},{"type":"bold"}],"text":"Both at once"}]},
            {"type":"horizontalRule"},
            {"type":"paragraph","content":[{"type":"text","text":"Box \u2500 and \u0416"}]}]})"}});
    auto result = export_pdf(project.string(), std::nullopt);
    ASSERT_TRUE(result.ok()) << result.error();

    const CommandOutput fonts = run_command("pdffonts " + shell_quoted(result->path));
    ASSERT_EQ(fonts.status, 0) << fonts.output;
    std::istringstream lines(fonts.output);
    std::string line;
    int faces = 0;
    std::getline(lines, line);
    std::getline(lines, line);  // the two header lines
    while (std::getline(lines, line)) {
      ++faces;
      // name+subset tag, type, encoding, then "yes yes yes" for emb sub uni.
      EXPECT_THAT(line, HasSubstr("yes yes yes")) << line;
      // A subset font is named like ABCDEF+Name, so the plus sign stands at index 6 of the line.
      EXPECT_EQ(line[6], '+') << line;  // a subset's name carries a six-letter tag
    }
    // A lower bound, because a theme may bring in more faces, for bold italic or for its headings.
    EXPECT_GE(faces, 3) << fonts.output;  // regular, bold, italic at least

    // The final dash sends the text to standard output, and the UTF-8 setting makes accented
    // letters comparable with the literals here.
    const CommandOutput text =
        run_command("pdftotext -enc UTF-8 " + shell_quoted(result->path) + " -");
    // Literary prints the title in capitals.
    const std::string_view title =
        theme == "literary" ? "FONTS \u00c0 LA CARTE" : "Fonts \u00e0 la carte";
    // "Plain, bold" spans two text nodes in different faces, so it is found only if extraction
    // keeps them on one line with the space between them.
    for (std::string_view piece :
         {title, std::string_view("Zo\u00eb Writer"), std::string_view("Plain, bold"),
          std::string_view("All italic"), std::string_view("Both at once")}) {
      EXPECT_THAT(text.output, HasSubstr(std::string(piece)));
    }
  }
}

// Unlike the EPUB, which also packs a contents page, the PDF of a book without sections is a
// single page.
TEST_F(ExportFrameTest, PrintsOnlyTheTitlePageOfABookWithoutSections) {
  const fs::path project = make_project("empty", manifest_json("Empty", "Ann", "[]"));
  auto result = export_pdf(project.string(), std::nullopt);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->chapter_count, 0u);
  EXPECT_THAT(run_command("pdfinfo " + shell_quoted(result->path)).output,
              HasSubstr("Pages:           1"));
}

}  // namespace
}  // namespace korvi::exporter::testing
