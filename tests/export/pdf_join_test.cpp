// Joining PDF parts that cairo wrote: the pages in order, read back by
// poppler without a complaint, and anything the join cannot vouch for
// refused rather than written half right.
#include "export/pdf_join.hpp"

#include <cairo-pdf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export_test_support.hpp"

namespace korvi::exporter::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Matches cairo's stream write callback: `closure` is the std::string that cairo_pdf passes in,
// and each call adds one chunk to its end. The length is passed on because PDF data may hold zero
// bytes. Any status but success would put the surface into an error state.
cairo_status_t append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A PDF of cairo's own with one page per text, each showing its text.
std::string cairo_pdf(const std::vector<std::string>& pages) {
  std::string bytes;
  // The surface keeps the address of `bytes` and writes to it until it is finished, so the string
  // has to outlive it. The page is 300 by 200 points.
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &bytes, 300, 200);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 14);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // Ends the page before, so it is skipped for the first text; the last page is put out when the
    // surface is finished. Three texts thus take two calls here.
    if (i > 0) cairo_show_page(cr);
    cairo_move_to(cr, 20, 100);
    cairo_show_text(cr, pages[i].c_str());
  }
  cairo_destroy(cr);
  // Finishing writes the last page, the fonts and the cross-reference data through append, so
  // `bytes` is a whole PDF only after this.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return bytes;
}

// A PDF written by hand from object bodies (object i + 1 is objects[i]),
// with a correct cross-reference table and `trailer` as the trailer's
// inside.
std::string hand_pdf(const std::vector<std::string>& objects, const std::string& trailer) {
  std::string out = "%PDF-1.5\n%\xb5\xed\xae\xfb\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken before the object is appended, so the offset is that of the first digit of its "N 0
    // obj" line.
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  // The count includes entry 0, the head of the free list: three objects give "0 4". The caller's
  // trailer has to name the same number as /Size.
  out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[24];
    // Every entry has to be exactly 20 bytes, line end included, since readers find entry N by
    // multiplying; with the closing zero that fits the 24.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< " + trailer + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return out;
}

// Names object 1 as its parent, so the page tree has to come first in the objects given to
// hand_pdf. It carries its own /MediaBox and so inherits nothing from the tree.
const std::string k_page = "<< /Type /Page /Parent 1 0 R /MediaBox [ 0 0 300 200 ] >>";

class PdfJoin : public ExportTest {
 protected:
  // What poppler reads of `pdf`: its information, then its text.
  std::string read_back(const std::string& pdf) {
    const fs::path file = root_ / "joined.pdf";
    write_text(file, pdf);
    // run_command folds standard error into the output, so poppler's complaints land in the
    // returned text, where the tests look for "Error".
    return run_command("pdfinfo " + shell_quoted(file.string())).output + "\n----\n" +
           run_command("pdftotext " + shell_quoted(file.string()) + " -").output;
  }
};

TEST_F(PdfJoin, PutsThePartsPagesOneAfterTheOtherInOneSoundFile) {
  const std::string a = cairo_pdf({"alpha one", "alpha two"});
  const std::string b = cairo_pdf({"beta one"});
  const std::string c = cairo_pdf({"gamma one", "gamma two", "gamma three"});
  auto joined = join_pdf_parts({a, b, c});
  ASSERT_TRUE(joined.ok()) << joined.error();

  EXPECT_EQ(joined->pages, 6u);
  const std::string seen = read_back(joined->bytes);
  EXPECT_THAT(seen, HasSubstr("Pages:           6"));
  EXPECT_THAT(seen, HasSubstr("Producer:        cairo"));
  EXPECT_THAT(seen, Not(HasSubstr("Error"))) << seen;
  // Searches only what follows the divider, so that nothing pdfinfo prints can match.
  const std::string text = seen.substr(seen.find("----"));
  const std::vector<std::string> order{"alpha one", "alpha two", "beta one",
                                       "gamma one", "gamma two", "gamma three"};
  std::size_t at = 0;
  for (const std::string& words : order) {
    const std::size_t found = text.find(words, at);
    ASSERT_NE(found, std::string::npos) << words << " in order in " << text;
    // The next search starts after this match, so words that come too early in the file are not
    // found.
    at = found + words.size();
  }
}

TEST_F(PdfJoin, LeavesReferenceLookalikesInsideStringsAsTheyAre) {
  // "2 0 R" inside the title is text, not a reference to renumber.
  const std::string first =
      hand_pdf({"<< /Type /Pages /Kids [ 2 0 R ] /Count 1 >>", k_page,
                "<< /Title (Part 2 0 R \\) of \\(two\\)) >>", "<< /Type /Catalog /Pages 1 0 R >>"},
               "/Size 5 /Root 4 0 R /Info 3 0 R");
  // This part has no /Info, so the title read back below can only come from the first.
  const std::string second = hand_pdf(
      {"<< /Type /Pages /Kids [ 2 0 R ] /Count 1 >>", k_page, "<< /Type /Catalog /Pages 1 0 R >>"},
      "/Size 4 /Root 3 0 R");
  auto joined = join_pdf_parts({first, second});
  ASSERT_TRUE(joined.ok()) << joined.error();
  // The raw bytes keep their backslashes, while pdfinfo below shows the string decoded. The
  // escaped parenthesis after "2 0 R" must not be taken for the end of the string.
  EXPECT_THAT(joined->bytes, HasSubstr("/Title (Part 2 0 R \\) of \\(two\\))"));
  const std::string seen = read_back(joined->bytes);
  EXPECT_THAT(seen, HasSubstr("Pages:           2"));
  EXPECT_THAT(seen, HasSubstr("Title:           Part 2 0 R ) of (two)"));
  EXPECT_THAT(seen, Not(HasSubstr("Error"))) << seen;
}

TEST_F(PdfJoin, RefusesWhatItCannotVouchFor) {
  const std::string pages = "<< /Type /Pages /Kids [ 2 0 R ] /Count 1 >>";
  const std::string catalog = "<< /Type /Catalog /Pages 1 0 R >>";
  const std::string trailer = "/Size 4 /Root 3 0 R";
  const std::string sound = hand_pdf({pages, k_page, catalog}, trailer);
  std::string moved = sound;
  // One character replaces one, so every other offset in the table still holds and only object 2
  // is out of place.
  moved.replace(moved.find("2 0 obj"), 1, " ");  // the table points at a blank
  // Apart from "hello", each case departs from `sound` in the one respect that `what` names, which
  // is also printed if the join accepts it.
  const struct {
    const char* what;
    std::string pdf;
  } cases[] = {
      {"not a PDF", "hello"},
      {"no cross-reference offset", sound.substr(0, sound.find("startxref"))},
      {"an object not where the table says", moved},
      {"a page attribute inherited from the tree root",
       hand_pdf({"<< /Type /Pages /Kids [ 2 0 R ] /Count 1 /MediaBox [ 0 0 9 9 ] >>",
                 "<< /Type /Page /Parent 1 0 R >>", catalog},
                trailer)},
      {"a catalog with outlines",
       hand_pdf({pages, k_page, "<< /Type /Catalog /Pages 1 0 R /Outlines 2 0 R >>"}, trailer)},
      {"an encrypted file", hand_pdf({pages, k_page, catalog}, trailer + " /Encrypt 2 0 R")},
      {"a reference to the catalog from a page",
       hand_pdf({pages, "<< /Type /Page /Parent 1 0 R /Extra 3 0 R >>", catalog}, trailer)},
      {"a string that does not end", hand_pdf({pages, "<< /T (open >>", catalog}, trailer)},
  };
  for (const auto& c : cases) {
    // The bad file comes second, after a part that joins, so one bad part has to be enough to
    // refuse the whole.
    auto joined = join_pdf_parts({sound, c.pdf});
    EXPECT_FALSE(joined.ok()) << c.what;
  }
  // The sound file itself joins.
  EXPECT_TRUE(join_pdf_parts({sound, sound}).ok());
}

}  // namespace
}  // namespace korvi::exporter::testing
