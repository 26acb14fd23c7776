#include "dos/drives.h"

#include <array>
#include <cstddef>

#include "dos/environment.h"
#include "dos/host_dir.h"
#include "dos/host_paths.h"

namespace dos {
namespace {

constexpr int kDriveCount = 26;
constexpr int kDriveC = 2;

struct Drive {
  DriveMapping mapping;
  std::vector<std::string> directory;  // current directory: host names below the root
};

// The process's drive table, as DOS keeps one per machine.
struct DriveTable {
  bool ready = false;
  std::array<std::optional<Drive>, kDriveCount> drives;
  int current = kDriveC;
};

DriveTable& raw_table() {
  static DriveTable drive_table;
  return drive_table;
}

// Programs that never call init_drives still get the table the environment
// describes, on first use.
DriveTable& table() {
  DriveTable& t = raw_table();
  if (!t.ready) init_drives();
  return t;
}

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

bool is_ascii_letter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char upper_ascii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The components of a DOS path ("\\" or "/" between them).
std::vector<std::string> split_dos_path(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    const bool at_separator = i == path.size() || is_separator(path[i]);
    if (!at_separator) continue;
    if (i > start) parts.emplace_back(path.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

std::string join_dos(const std::vector<std::string>& components) {
  std::string path;
  for (const std::string& c : components) {
    if (!path.empty()) path += '\\';
    path += c;
  }
  return path;
}

// The drive whose root holds `path`, the longest root winning; -1 for none.
int drive_holding(const DriveTable& t, std::string_view path) {
  int best = -1;
  for (int i = 0; i < kDriveCount; ++i) {
    if (!t.drives[i] || !root_holds(t.drives[i]->mapping.host_root, path)) continue;
    if (best < 0 ||
        t.drives[i]->mapping.host_root.size() > t.drives[best]->mapping.host_root.size()) {
      best = i;
    }
  }
  return best;
}

}  // namespace

std::vector<DriveMapping> parse_drive_map(std::string_view dosdrives) {
  std::vector<DriveMapping> mappings;
  std::size_t start = 0;
  while (start <= dosdrives.size()) {
    std::size_t end = dosdrives.find(';', start);
    if (end == std::string_view::npos) end = dosdrives.size();
    std::string_view entry = dosdrives.substr(start, end - start);
    start = end + 1;
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    if (entry.size() < 3 || !is_ascii_letter(entry[0]) || entry[1] != '=') continue;
    std::string_view rest = entry.substr(2);
    const std::size_t bar = rest.find('|');
    const std::optional<std::string> root = normalise_host_root(rest.substr(0, bar));
    if (!root) continue;
    DriveMapping mapping;
    mapping.letter = upper_ascii(entry[0]);
    mapping.host_root = *root;
    if (bar != std::string_view::npos) mapping.label = std::string(rest.substr(bar + 1));
    mappings.push_back(std::move(mapping));
  }
  return mappings;
}

bool init_drives() {
  std::vector<DriveMapping> mappings =
      parse_drive_map(get_environment("DOSDRIVES").value_or(std::string()));
  // The working directory comes back canonical, so the roots must be too for
  // the longest-match rule to find the current drive behind a symbolic link.
  for (DriveMapping& m : mappings) m.host_root = canonical_root(m.host_root);
  const std::optional<std::string> cwd = host_working_directory();
  init_drives(mappings, cwd.value_or(std::string()));
  return cwd.has_value();
}

void init_drives(const std::vector<DriveMapping>& mappings, const std::string& host_cwd) {
  DriveTable& t = raw_table();
  t = DriveTable{};
  t.ready = true;
  for (const DriveMapping& m : host_drives()) t.drives[m.letter - 'A'] = Drive{m, {}};
  for (const DriveMapping& m : mappings) {
    const int index = upper_ascii(m.letter) - 'A';
    if (index < 0 || index >= kDriveCount) continue;
    t.drives[index] = Drive{m, {}};
    t.drives[index]->mapping.letter = upper_ascii(m.letter);
    // Callers may hand over "/tmp/": roots are kept without a trailing slash.
    if (std::optional<std::string> root = normalise_host_root(m.host_root)) {
      t.drives[index]->mapping.host_root = std::move(*root);
    }
  }
  const int holder = drive_holding(t, host_cwd);
  if (holder < 0) return;  // the working directory lies outside every drive: C: at its root
  t.current = holder;
  const std::string& root = t.drives[holder]->mapping.host_root;
  t.drives[holder]->directory = split_host_path(std::string_view(host_cwd).substr(root.size()));
}

int current_drive() {
  return table().current;
}

bool drive_exists(int drive) {
  return drive >= 0 && drive < kDriveCount && table().drives[drive].has_value();
}

const DriveMapping* drive_mapping(int drive) {
  if (!drive_exists(drive)) return nullptr;
  return &table().drives[drive]->mapping;
}

bool set_current_drive(int drive) {
  if (!drive_exists(drive)) return false;
  DriveTable& t = table();
  const Drive& d = *t.drives[drive];
  // Relative host names (the programs' own files) must follow the drive.
  if (!change_host_directory(join_host_path(d.mapping.host_root, d.directory))) return false;
  t.current = drive;
  return true;
}

std::optional<std::string> current_directory(int drive) {
  if (!drive_exists(drive)) return std::nullopt;
  return join_dos(table().drives[drive]->directory);
}

namespace {

// The drive a DOS path names and its components below the drive's root as
// written: relative paths start from the drive's current directory, "." goes,
// ".." takes the component before it with it (at the root it goes alone), as
// DOS takes them. -1 for a drive that does not exist.
int written_components(std::string_view dos_path, std::vector<std::string>& out) {
  DriveTable& t = table();
  int drive = t.current;
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    if (!is_ascii_letter(dos_path[0])) return -1;
    drive = upper_ascii(dos_path[0]) - 'A';
    dos_path.remove_prefix(2);
  }
  if (!t.drives[drive]) return -1;
  out.clear();
  if (dos_path.empty() || !is_separator(dos_path[0])) out = t.drives[drive]->directory;
  for (std::string& c : split_dos_path(dos_path)) {
    if (c == ".") continue;
    if (c == "..") {
      if (!out.empty()) out.pop_back();
      continue;
    }
    out.push_back(std::move(c));
  }
  return drive;
}

}  // namespace

std::optional<std::string> absolute_dos_path(std::string_view dos_path) {
  std::vector<std::string> components;
  const int drive = written_components(dos_path, components);
  if (drive < 0) return std::nullopt;
  return std::string(1, static_cast<char>('A' + drive)) + ":\\" + join_dos(components);
}

std::optional<ResolvedPath> resolve_path(std::string_view dos_path) {
  std::vector<std::string> written;
  const int drive = written_components(dos_path, written);
  if (drive < 0) return std::nullopt;
  const Drive& d = *table().drives[drive];

  ResolvedPath resolved;
  resolved.drive = drive;
  bool missing = false;
  for (std::string& c : written) {
    // Below a component that does not exist, the rest are kept as written.
    std::optional<std::string> found;
    if (!missing)
      found = lookup_component(join_host_path(d.mapping.host_root, resolved.components), c);
    if (!found) missing = true;
    resolved.components.push_back(found ? std::move(*found) : std::move(c));
  }
  resolved.host = join_host_path(d.mapping.host_root, resolved.components);
  resolved.found = !missing;
  resolved.at_root = resolved.components.empty();
  return resolved;
}

std::optional<std::string> host_path(std::string_view dos_path) {
  std::optional<ResolvedPath> resolved = resolve_path(dos_path);
  if (!resolved) return std::nullopt;
  return std::move(resolved->host);
}

bool change_directory(std::string_view dos_path) {
  if (dos_path.empty()) return false;
  std::optional<ResolvedPath> resolved = resolve_path(dos_path);
  if (!resolved || !resolved->found) return false;
  DriveTable& t = table();
  // The process follows only the current drive; another drive's directory
  // need only be one that opens.
  if (resolved->drive == t.current) {
    if (!change_host_directory(resolved->host)) return false;
  } else {
    const HostDir dir = open_host_directory(resolved->host);
    if (dir == kNoDir) return false;
    close_dir(dir);
  }
  t.drives[resolved->drive]->directory = std::move(resolved->components);
  return true;
}

std::optional<std::string> dos_path_of(std::string_view host_path) {
  const DriveTable& t = table();
  const int drive = drive_holding(t, host_path);
  if (drive < 0) return std::nullopt;
  const std::string& root = t.drives[drive]->mapping.host_root;
  std::string path = std::string(1, static_cast<char>('A' + drive)) + ":\\";
  return path + join_dos(split_host_path(host_path.substr(root.size())));
}

}  // namespace dos
