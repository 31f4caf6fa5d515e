/*
 * Turns the exporter's tables of trim sizes, formats and themes into the plain entries the page
 * shows. Entries own their text, copied from those tables.
 */
#include "export/catalogues.hpp"

#include "export/themes.hpp"

namespace korvi::exporter {

std::vector<OptionEntry> list_trim_sizes() {
  std::vector<OptionEntry> out;
  for (const TrimSize& t : trim_sizes()) out.push_back({std::string(t.id), std::string(t.label)});
  return out;
}

std::vector<ExportFormat> get_export_formats() {
  return {
      {"epub", "EPUB", "Standard ebook format, compatible with most e-readers", "epub", true},
      {"pdf", "PDF", "Print-ready PDF with trim sizes and margins", "pdf", true},
  };
}

std::vector<OptionEntry> list_export_themes() {
  // Pairs the id given to the page with the internal theme; the order here is the order of the
  // list.
  const std::pair<const char*, ThemeId> offered[] = {{"classic", ThemeId::classic},
                                                     {"literary", ThemeId::literary},
                                                     {"modern", ThemeId::modern},
                                                     {"manuscript", ThemeId::manuscript},
                                                     {"book-club", ThemeId::book_club}};
  std::vector<OptionEntry> out;
  // The shown name comes from the theme's own record, so renaming a theme there is enough.
  for (const auto& [id, theme] : offered) out.push_back({id, theme_record(theme).name});
  return out;
}

}  // namespace korvi::exporter
