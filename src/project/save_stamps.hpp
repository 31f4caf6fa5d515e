#pragma once
// The re-stamp of a project's `modified` by chapter saves. Written to
// korvi.json on every save, it is a second flush to the disk per save, as
// costly as the chapter's own. So for a short while after this process wrote
// a project's manifest, a save's new stamp is kept here instead of written:
// every read of that manifest through read_manifest sees it, the next write of
// the manifest (by any operation) supersedes it, the library listing writes
// it first, and whatever is still kept when the process ends is written then.
// Only the stamp can be lost (to a crash); the text never waits here.
//
// All functions but write_kept_stamps_before_exit expect manifest_lock() held.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "base/result.hpp"

namespace korvi::project {

// How long after a written manifest a save's stamp may wait in memory.
inline constexpr std::chrono::seconds kStampWriteInterval{10};

// Whether `project`'s manifest was written by this process less than
// kStampWriteInterval ago (so a save may keep its stamp instead).
bool manifest_written_recently(const std::filesystem::path& project);

// Keeps `stamp` as the project's `modified`, to be written later.
void keep_stamp(const std::filesystem::path& project, std::string stamp);

// The stamp kept for `project`, if any.
std::optional<std::string> kept_stamp(const std::filesystem::path& project);

// The manifest of `project` was just written whole: a kept stamp is
// superseded, and the clock of the interval starts again.
void manifest_written(const std::filesystem::path& project);

// The later of a manifest's stored `modified` and a kept stamp: a kept stamp
// only ever moves the time forward (a folder made anew under an old name
// keeps its own, newer time).
std::string later_stamp(std::string stored, const std::optional<std::string>& kept);

// Writes every kept stamp into its manifest (as read now, with `modified`
// set to the kept stamp). The first error is answered, and a stamp that
// could not be written stays kept; a manifest that can no longer be read
// drops its stamp.
Status write_kept_stamps();

// write_kept_stamps for the end of the process: a program that ends without
// running exit handlers (the window's own way out) calls it first; a normal
// exit runs it by itself. Another thread may then still hold the lock in the
// middle of its own work: the stamps are left unwritten rather than the exit
// held up.
void write_kept_stamps_before_exit();

}  // namespace korvi::project
