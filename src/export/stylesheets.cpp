// The EPUB style sheets of the five themes, stored as "stylesheet.css" in
// every book of that theme. Each page links it, so these rules are what an
// e-reader shows; keep them plain CSS 2 that old readers understand.
#include "export/themes.hpp"

namespace korvi::exporter {
namespace {

// Five self-contained sheets follow, and theme_stylesheet picks one by id, so a rule meant for
// every theme must be changed in each. As raw strings they pass quotes, CSS comments and escapes
// such as \2022 into the book untouched. Order matters here: .title-page h1 and h1:first-child are
// equally specific, so a title that is a first child gets the 35% margin and 2.5em (27.5pt on the
// 11pt body) only because .title-page h1 comes later. The no-break spaces hold the scene-break
// bullets apart where a run of plain spaces would collapse to one.
constexpr std::string_view k_classic_css = R"css(
/* Korvi — Classic Theme (EB Garamond) */
/* Traditional serif typography: centred chapter titles, indented, justified paragraphs, bullet scene breaks and quiet grey links. */

/* Page */
@page {
  margin: 1in 0.75in;
}
body {
  font-family: "EB Garamond", "Georgia", "Times New Roman", serif;
  font-size: 11pt;
  line-height: 1.6;
  color: #1a1a1a;
  margin: 0;
  padding: 0;
}

/* Headings */
h1 {
  font-size: 2em;
  font-weight: bold;
  text-align: center;
  margin: 2em 0 1em;
  page-break-before: always;
  page-break-after: avoid;
}
h1:first-child {
  margin-top: 30%;
}
h2 {
  font-size: 1.4em;
  font-weight: bold;
  margin: 1.5em 0 0.8em;
  page-break-after: avoid;
}
h3 {
  font-size: 1.15em;
  font-weight: bold;
  margin: 1.2em 0 0.6em;
  page-break-after: avoid;
}

/* Text */
p {
  margin: 0 0 0.35em;
  text-indent: 1.5em;
  text-align: justify;
  orphans: 2;
  widows: 2;
}
h1 + p, h2 + p, h3 + p, hr + p, blockquote + p {
  text-indent: 0;
}
blockquote {
  margin: 1.5em 2em;
  font-style: italic;
  border-left: 3px solid #ccc;
  padding-left: 1em;
}
ul, ol {
  margin: 1em 0;
  padding-left: 2em;
}
li {
  margin-bottom: 0.3em;
}

/* Scene breaks */
hr {
  border: none;
  text-align: center;
  margin: 2em 0;
  page-break-after: avoid;
}
hr::after {
  content: "\2022\00a0\00a0\2022\00a0\00a0\2022";
  letter-spacing: 0.3em;
  color: #999;
}

/* Inline */
a {
  color: #4a5568;
  text-decoration: underline;
}
code {
  font-family: "Courier New", monospace;
  font-size: 0.9em;
  background: #f5f5f5;
  padding: 0.1em 0.3em;
}
pre {
  font-family: "Courier New", monospace;
  font-size: 0.85em;
  background: #f5f5f5;
  padding: 1em;
  margin: 1em 0;
  overflow-wrap: break-word;
  white-space: pre-wrap;
}
figure {
  margin: 1.5em 0;
  text-align: center;
}
figure img {
  max-width: 100%;
  height: auto;
}
.underline {
  text-decoration: underline;
}
.title-page {
  text-align: center;
  page-break-after: always;
}
.title-page h1 {
  margin-top: 35%;
  font-size: 2.5em;
}
)css";

// The first-child heading must undo the plain h1's upper case with text-transform: none, since
// small capitals show only for letters that are still lower case. Its size also rescales the
// margin it inherits from the h1 rule: 1.8em of the 12pt body is 21.6pt, so the 1.5em below it is
// 32.4pt, against 27pt under an 18pt plain h1. The 33% above is a share of the containing block's
// width, as percentage margins are in CSS, not of the page height. Automatic hyphens need the
// text's language to be declared; a reader that does not know the property skips it and still
// justifies the lines.
constexpr std::string_view k_literary_css = R"css(
/* Korvi — Literary Theme (Cormorant Garamond) */
/* Elegant display serif, small-caps headings and fleuron breaks. */

/* Page */
@page {
  margin: 1.1in 0.85in;
}
body {
  font-family: "Cormorant Garamond", "Palatino Linotype", "Book Antiqua", serif;
  font-size: 12pt;
  line-height: 1.65;
  color: #1c1917;
  margin: 0;
  padding: 0;
}

/* Headings */
h1 {
  font-size: 1.5em;
  font-weight: normal;
  text-transform: uppercase;
  letter-spacing: 0.15em;
  text-align: center;
  margin: 3em 0 1.5em;
  page-break-before: always;
  page-break-after: avoid;
}
h1:first-child {
  margin-top: 33%;
  font-variant: small-caps;
  text-transform: none;
  font-size: 1.8em;
  letter-spacing: 0.1em;
}
h2 {
  font-size: 1.2em;
  font-weight: normal;
  font-variant: small-caps;
  letter-spacing: 0.05em;
  margin: 1.5em 0 0.8em;
  page-break-after: avoid;
}
h3 {
  font-size: 1.05em;
  font-weight: bold;
  margin: 1.2em 0 0.6em;
  page-break-after: avoid;
}

/* Text */
p {
  margin: 0 0 0.35em;
  text-indent: 1.5em;
  text-align: justify;
  hyphens: auto;
  orphans: 2;
  widows: 2;
}
h1 + p, h2 + p, h3 + p, hr + p, blockquote + p {
  text-indent: 0;
}
blockquote {
  margin: 1.8em 3em;
  font-style: italic;
  font-size: 0.95em;
}
ul, ol {
  margin: 1em 0;
  padding-left: 2em;
}
li {
  margin-bottom: 0.3em;
}

/* Scene breaks */
hr {
  border: none;
  text-align: center;
  margin: 2em 0;
}
hr::after {
  content: "\2766";
  font-size: 1.5em;
  color: #78716c;
}

/* Inline */
a {
  color: #44403c;
  text-decoration: underline;
}
code {
  font-family: "Courier", monospace;
  font-size: 0.9em;
}
figure {
  margin: 2em 0;
  text-align: center;
}
figure img {
  max-width: 100%;
  height: auto;
}
.underline {
  text-decoration: underline;
}
)css";

// Paragraphs are set apart by space instead of an indent: 0.8em of 11pt is 8.8pt after each, and
// text-indent is 0 throughout, so the rule that clears the indent after a heading in the other
// sheets is not needed here. In hr, border: none has to stay before border-top, because the
// shorthand resets all four sides and would wipe out the line if it came second. That line is the
// whole scene break, with no generated text. Code inside a pre block shares its background, so the
// two blend, but the sizes multiply: 11pt by 0.85 by 0.9 is about 8.4pt.
constexpr std::string_view k_modern_css = R"css(
/* Korvi — Modern Theme (Inter) */
/* Clean sans-serif text, with ruled headings. */

/* Page */
@page {
  margin: 0.9in 0.8in;
}
body {
  font-family: "Inter", "Helvetica Neue", "Arial", sans-serif;
  font-size: 11pt;
  line-height: 1.7;
  color: #2d3748;
  margin: 0;
  padding: 0;
}

/* Headings */
h1 {
  font-size: 1.8em;
  font-weight: 300;
  letter-spacing: 0.05em;
  text-transform: uppercase;
  text-align: left;
  margin: 2.5em 0 0.5em;
  padding-bottom: 0.5em;
  border-bottom: 1px solid #e2e8f0;
  page-break-before: always;
  page-break-after: avoid;
}
h1:first-child {
  margin-top: 25%;
}
h2 {
  font-size: 1.3em;
  font-weight: 400;
  color: #4a5568;
  margin: 1.5em 0 0.6em;
  page-break-after: avoid;
}
h3 {
  font-size: 1.1em;
  font-weight: 600;
  margin: 1.2em 0 0.5em;
  page-break-after: avoid;
}

/* Text */
p {
  margin: 0 0 0.8em;
  text-indent: 0;
  text-align: left;
}
blockquote {
  margin: 1.5em 0;
  padding: 1em 1.5em;
  background: #f7fafc;
  border-left: 4px solid #4299e1;
  font-style: normal;
  color: #4a5568;
}
ul, ol {
  margin: 1em 0;
  padding-left: 1.5em;
}
li {
  margin-bottom: 0.4em;
}

/* Scene breaks */
hr {
  border: none;
  border-top: 1px solid #e2e8f0;
  margin: 2.5em 0;
}

/* Inline */
a {
  color: #4299e1;
  text-decoration: none;
}
code {
  font-family: "SF Mono", "Menlo", monospace;
  font-size: 0.9em;
  background: #edf2f7;
  padding: 0.15em 0.4em;
  border-radius: 3px;
}
pre {
  background: #edf2f7;
  padding: 1em;
  margin: 1em 0;
  font-size: 0.85em;
  border-radius: 4px;
  overflow-wrap: break-word;
  white-space: pre-wrap;
}
figure {
  margin: 1.5em 0;
  text-align: center;
}
figure img {
  max-width: 100%;
  height: auto;
}
.underline {
  text-decoration: underline;
}
)css";

// The body's unitless 2.0 is inherited as a factor and gives 24pt lines at 12pt. Paragraphs have
// no margin, so the double spacing runs on unbroken from one to the next, and the 2em (24pt)
// indent alone marks a new one. All three heading levels stay at the body's size and differ by
// case, letter spacing and the space above: 36pt, 24pt and 18pt. Only an h1 that is a first child
// is centred; later ones stay at the left.
constexpr std::string_view k_manuscript_css = R"css(
/* Korvi — Manuscript Theme (Source Code Pro) */
/* Submission format: monospaced, double-spaced text with plain upper-case headings, hash-mark scene breaks and one-inch margins all round, as agents ask for. */

/* Page */
@page {
  margin: 1in;
}
body {
  font-family: "Source Code Pro", "Courier New", "Courier", monospace;
  font-size: 12pt;
  line-height: 2.0;
  color: #111;
  margin: 0;
  padding: 0;
}

/* Headings */
h1 {
  font-size: 1em;
  font-weight: bold;
  text-transform: uppercase;
  letter-spacing: 0.05em;
  text-align: left;
  margin: 3em 0 1em;
  page-break-before: always;
  page-break-after: avoid;
}
h1:first-child {
  margin-top: 33%;
  text-align: center;
}
h2 {
  font-size: 1em;
  font-weight: bold;
  margin: 2em 0 0.5em;
  page-break-after: avoid;
}
h3 {
  font-size: 1em;
  font-weight: bold;
  margin: 1.5em 0 0.5em;
  page-break-after: avoid;
}

/* Text */
p {
  margin: 0;
  text-indent: 2em;
  text-align: left;
  orphans: 2;
  widows: 2;
}
h1 + p, h2 + p, h3 + p, hr + p, blockquote + p {
  text-indent: 0;
}
blockquote {
  margin: 1em 2em;
  font-style: italic;
  border: none;
  padding: 0;
}
ul, ol {
  margin: 1em 0;
  padding-left: 2em;
}
li {
  margin-bottom: 0.3em;
}

/* Scene breaks */
hr {
  border: none;
  text-align: center;
  margin: 1em 0;
}
hr::after {
  content: "#";
  font-size: 1em;
  font-weight: bold;
  color: #333;
}

/* Inline */
a {
  color: #333;
  text-decoration: underline;
}
code {
  font-size: 1em;
}
pre {
  font-size: 1em;
  margin: 1em 0;
  overflow-wrap: break-word;
  white-space: pre-wrap;
}
figure {
  margin: 1.5em 0;
  text-align: center;
}
figure img {
  max-width: 100%;
  height: auto;
}
.underline {
  text-decoration: underline;
}
)css";

// Chapter titles are italic, while a first-child h1 turns upright and bold. The .title-page h1
// rule repeats that style so that a book title which is not the first child of its parent does not
// fall back to the italic h1. It must also stay after h1:first-child, which is equally specific:
// the later rule is what gives the title 35% above instead of 30%, and 2.2em (24.2pt) instead of
// 1.8em (19.8pt).
constexpr std::string_view k_book_club_css = R"css(
/* Korvi — Book Club Theme (Literata) */
/* Warm reading serif, italic titles, bullet dividers. */

/* Page */
@page {
  margin: 1in 0.8in;
}
body {
  font-family: "Literata", "Georgia", "Cambria", serif;
  font-size: 11pt;
  line-height: 1.6;
  color: #1a1a1a;
  margin: 0;
  padding: 0;
}

/* Headings */
h1 {
  font-size: 1.8em;
  font-weight: normal;
  font-style: italic;
  text-align: center;
  margin: 2.5em 0 1em;
  page-break-before: always;
  page-break-after: avoid;
}
h1:first-child {
  margin-top: 30%;
  font-style: normal;
  font-weight: bold;
}
h2 {
  font-size: 1.3em;
  font-weight: normal;
  font-style: italic;
  margin: 1.5em 0 0.8em;
  page-break-after: avoid;
}
h3 {
  font-size: 1.1em;
  font-weight: bold;
  margin: 1.2em 0 0.6em;
  page-break-after: avoid;
}

/* Text */
p {
  margin: 0 0 0.35em;
  text-indent: 1.5em;
  text-align: justify;
  orphans: 2;
  widows: 2;
}
h1 + p, h2 + p, h3 + p, hr + p, blockquote + p {
  text-indent: 0;
}
blockquote {
  margin: 1.5em 2em;
  font-style: italic;
  border-left: 3px solid #d6d3d1;
  padding-left: 1em;
}
ul, ol {
  margin: 1em 0;
  padding-left: 2em;
}
li {
  margin-bottom: 0.3em;
}

/* Scene breaks */
hr {
  border: none;
  text-align: center;
  margin: 2em 0;
  page-break-after: avoid;
}
hr::after {
  content: "\2022\00a0\00a0\2022\00a0\00a0\2022";
  letter-spacing: 0.3em;
  color: #a8a29e;
}

/* Inline */
a {
  color: #57534e;
  text-decoration: underline;
}
code {
  font-family: "Courier New", monospace;
  font-size: 0.9em;
  background: #f5f5f4;
  padding: 0.1em 0.3em;
}
pre {
  font-family: "Courier New", monospace;
  font-size: 0.85em;
  background: #f5f5f4;
  padding: 1em;
  margin: 1em 0;
  overflow-wrap: break-word;
  white-space: pre-wrap;
}
figure {
  margin: 1.5em 0;
  text-align: center;
}
figure img {
  max-width: 100%;
  height: auto;
}
.underline {
  text-decoration: underline;
}
.title-page {
  text-align: center;
  page-break-after: always;
}
.title-page h1 {
  margin-top: 35%;
  font-size: 2.2em;
  font-style: normal;
  font-weight: bold;
}
)css";

}  // namespace

// The result is a view of a string constant, so it stays valid for the whole run, nothing is
// copied and the caller frees nothing. It begins with the line break that follows the opening of
// the raw string.
std::string_view theme_stylesheet(std::string_view theme_id) {
  // Ids are interpreted by resolve_theme_id alone, so what an unknown or empty one means is
  // decided there. With no default label, a compiler that checks switches over enums can point out
  // a theme added without a sheet.
  switch (resolve_theme_id(theme_id)) {
    case ThemeId::classic: return k_classic_css;
    case ThemeId::literary: return k_literary_css;
    case ThemeId::modern: return k_modern_css;
    case ThemeId::manuscript: return k_manuscript_css;
    case ThemeId::book_club: return k_book_club_css;
  }
  // Reached only if the value matches none of the cases; without it the function could run off its
  // end, which is undefined behaviour.
  return k_classic_css;
}

}  // namespace korvi::exporter
