// DOS drives over the host file system. A drive is a host directory: C: is the
// host root unless DOSDRIVES says otherwise ("D=/home/me;E=/media/usb|LABEL").
// The current drive is the one whose host directory holds the working
// directory (longest match); its current directory is the rest of that path.
// Drives are numbered 0 = A, 1 = B, 2 = C, ...
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct DriveMapping {
  char letter = 'C';      // upper case
  std::string host_root;  // absolute host directory, no trailing slash ("" for "/")
  std::string label;      // volume label, empty when none
};

// Parses a DOSDRIVES value; entries that are not "L=/abs/path[|LABEL]" are skipped.
std::vector<DriveMapping> parse_drive_map(std::string_view dosdrives);

// Sets up the drive table from DOSDRIVES (C: = "/" unless mapped) and the
// process's working directory, which may be deeper than PATH_MAX. Called
// once at start; tests call it again. False when the working directory no
// longer exists (programs then report "Current directory no longer exists"
// and end; the table is set up with C: at its root all the same).
bool init_drives();
// The same with explicit facts.
void init_drives(const std::vector<DriveMapping>& mappings, const std::string& host_cwd);

// Current drive number (0 = A).
int current_drive();
// Makes `drive` current; false when it does not exist.
bool set_current_drive(int drive);
bool drive_exists(int drive);
const DriveMapping* drive_mapping(int drive);

// The drive's current directory without drive and leading backslash, "" at
// the root ("util\\src"); nullopt for a drive that does not exist.
std::optional<std::string> current_directory(int drive);

// Changes the current directory of the path's drive (and the process's working
// directory when that drive is current). False when it does not exist.
bool change_directory(std::string_view dos_path);

// A DOS path ("c:\\util\\x.c", "x.c", "\\util", "d:x") to the host path, each
// component looked up without regard to case (exact name first). Components
// that do not exist are kept as written. nullopt for a drive that does not exist.
std::optional<std::string> host_path(std::string_view dos_path);

// A DOS path resolved on its drive. `host` is the host path (components that
// do not exist kept as written); `components` are the host names below the
// drive's root; `found` is true when every component exists; `at_root` when the
// path names the drive's root itself. "." and ".." are taken by name, as DOS
// takes them: ".." at the root stays at the root.
struct ResolvedPath {
  int drive = 0;
  std::string host;
  std::vector<std::string> components;
  bool found = false;
  bool at_root = false;
};
// nullopt for a drive that does not exist.
std::optional<ResolvedPath> resolve_path(std::string_view dos_path);

// A DOS path made absolute as text, without looking at the disk: the drive
// letter (upper case), ":\\", then the components below the root as written
// and joined by backslashes, "." and ".." taken as resolve_path takes them
// ("d:x\\..\\y" with D:'s current directory "src" -> "D:\\src\\y").
// nullopt for a drive that does not exist.
std::optional<std::string> absolute_dos_path(std::string_view dos_path);

// A host path back to its DOS form on the drive that holds it (longest root
// match), e.g. "/home/me/x" -> "D:\\x"; nullopt when no drive holds it.
std::optional<std::string> dos_path_of(std::string_view host_path);

}  // namespace dos
