// Replacing a whole file in one step, on host paths: the new contents go to a
// temporary file beside the target and are renamed over it, so a reader (or a
// running program) sees the old file or the new one, never a part of either.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace dos {

// How the new file looks: its permission bits (none given: a new file's,
// 0666 narrowed by the umask) and owner (kKeepOwner: the process's own). On
// Windows the permission bits and owner are the folder's, and only the
// target's attributes are carried over.
inline constexpr uint32_t kKeepOwner = 0xFFFFFFFFu;
struct FileLook {
  std::optional<uint32_t> mode;
  uint32_t uid = kKeepOwner;
  uint32_t gid = kKeepOwner;
};

// What became of a replacement: error 0 when it is done; otherwise the error
// number, and whether the new file was written whole and only the rename
// failed.
struct ReplaceResult {
  int error = 0;
  bool at_rename = false;
  explicit operator bool() const { return error == 0; }
};

// The steps of a replacement, for a test that stops one at each step.
enum class ReplaceStep {
  kCreated,  // the temporary file exists (unnamed where the file system allows)
  kWritten,  // it holds the new contents, flushed and dressed
  kNamed,    // it has its temporary name, about to be renamed over the target
};
using ReplaceStepHook = void (*)(ReplaceStep);

// Replaces `target` with a file holding `data`: written to a temporary file
// in the target's directory (unnamed while it is written, where the file
// system has such files), flushed to disk, given `look`'s owner where the
// process may set it and then its permission bits, given the target's stored
// DOS attributes (user.DOSATTRIB), named and renamed over the target.
// Interruptions (SIGINT, SIGTERM, SIGHUP, SIGQUIT) wait until the step is
// over, and a file-size limit gives an error rather than the signal. On
// failure the target is as it was and no temporary file remains; a temporary
// file of the same target left by a killed earlier run is removed first.
// `hook`, when given, is called at each step.
ReplaceResult replace_file(const std::string& target, std::span<const uint8_t> data,
                           const FileLook& look, ReplaceStepHook hook = nullptr);

// Renames `from` to `to` when `to` does not exist; EEXIST when it does.
// Returns 0 or the error number.
int rename_no_replace(const std::string& from, const std::string& to);

// Removes a file. Returns 0 or the error number.
int remove_file(const std::string& path);

}  // namespace dos
