/*
 * Stages the bytes for the target and commits them last, so a failed create or write returns
 * before the commit is reached.
 */
#include "export/output_file.hpp"

#include "base/files.hpp"

namespace korvi::exporter {

Status write_output_file(const std::filesystem::path& target, std::string_view bytes,
                         const OutputMessages& messages) {
  StagedFile staged = TRY(StagedFile::create(target).context(messages.creating));
  TRY(staged.write(bytes).context(messages.writing));
  return staged.commit().context(messages.writing);
}

}  // namespace korvi::exporter
