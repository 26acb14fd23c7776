// Host paths on POSIX: "/" between components, C: at the root "/", the
// working directory found by descriptor when it is deeper than getcwd goes.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "dos/host_dir.h"
#include "dos/host_paths.h"
#include "dos/pattern.h"
#include "dos/posix/dir_handle.h"

namespace dos {
namespace {

// The working directory found by its descriptor: the name of "." in "..",
// then of ".." in "../..", up to the root. For a path longer than getcwd
// will give.
std::optional<std::string> working_directory_by_walk() {
  std::vector<std::string> names;
  int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (;;) {
    if (fd < 0) return std::nullopt;
    struct stat here {};
    const int parent = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat up {};
    if (fstat(fd, &here) != 0 || parent < 0 || fstat(parent, &up) != 0) {
      close(fd);
      if (parent >= 0) close(parent);
      return std::nullopt;
    }
    close(fd);
    fd = parent;
    // Only at the root is ".." the directory itself, so equal device and inode end the climb.
    if (here.st_dev == up.st_dev && here.st_ino == up.st_ino) break;  // the root
    // closedir closes the descriptor its stream was given, so the stream gets a duplicate: parent
    // is still needed for fstatat and the next step up.
    DIR* dir = fdopendir(dup(parent));
    if (dir == nullptr) break;
    std::optional<std::string> name;
    while (const dirent* entry = readdir(dir)) {
      const std::string_view n = entry->d_name;
      if (n == "." || n == "..") continue;
      struct stat st {};
      // Each entry is asked by stat, not by d_ino: at a mount point d_ino may be the inode of the
      // directory underneath. Links are not followed, so one pointing here is not mistaken for the
      // directory.
      if (fstatat(parent, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
          st.st_dev == here.st_dev && st.st_ino == here.st_ino) {
        name = std::string(n);
        break;
      }
    }
    closedir(dir);
    if (!name) {
      close(fd);
      return std::nullopt;
    }
    names.push_back(std::move(*name));
  }
  close(fd);
  std::string path;
  // The names were gathered deepest first: "c", "b", "a" become "/a/b/c".
  for (size_t i = names.size(); i-- > 0;) path += "/" + names[i];
  return path.empty() ? "/" : path;
}

}  // namespace

std::vector<std::string> split_host_path(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    // The end of the path counts as a last slash, and empty parts are dropped: "/a//b/" gives "a"
    // and "b".
    if (i < path.size() && path[i] != '/') continue;
    if (i > start) parts.emplace_back(path.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

// An empty root stands for "/": with "a" and "b" it gives "/a/b", without a doubled slash.
std::string join_host_path(const std::string& root, const std::vector<std::string>& components) {
  if (components.empty()) return root.empty() ? "/" : root;
  std::string path = root;
  for (const std::string& c : components) path += "/" + c;
  return path;
}

// Only absolute paths are taken. "//srv/data/" becomes "/srv/data" and "/" becomes the empty root;
// "." and ".." stay as they are.
std::optional<std::string> normalise_host_root(std::string_view path) {
  if (path.empty() || path[0] != '/') return std::nullopt;
  const std::string joined = join_host_path("", split_host_path(path));
  return joined == "/" ? std::string() : joined;
}

bool root_holds(const std::string& root, std::string_view path) {
  if (path.empty() || path[0] != '/') return false;
  if (root.empty()) return true;
  // The match must end at a component: "/srv" holds "/srv/a" but not "/srvdata".
  return path.substr(0, root.size()) == root &&
         (path.size() == root.size() || path[root.size()] == '/');
}

std::string canonical_root(const std::string& root) {
  std::unique_ptr<char, decltype(&std::free)> real(
      realpath(join_host_path(root, {}).c_str(), nullptr), &std::free);
  // A root that realpath cannot resolve is kept as given.
  if (!real) return root;
  return normalise_host_root(real.get()).value_or(root);
}

std::optional<std::string> host_working_directory() {
  std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
  if (cwd) return std::string(cwd.get());
  // ENOENT means the working directory has been removed, so it has no path to find.
  if (errno == ENOENT) return std::nullopt;
  // Too long for getcwd: found by descriptor, however deep.
  std::optional<std::string> walked = working_directory_by_walk();
  // If the walk fails too, the result is an empty string; nullopt is kept for the removed
  // directory.
  return walked ? std::move(walked) : std::optional<std::string>(std::string());
}

std::optional<std::string> lookup_component(const std::string& dir, const std::string& name) {
  // The directory is opened (in pieces where its path is long) and asked by name.
  const int fd = open_host_directory(dir.empty() ? "/" : dir);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // The exact spelling wins over others; a link counts even when its target is missing.
  if (fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
    close(fd);
    return name;
  }
  // From here the handle owns the descriptor and closes it; only a failed fdopendir leaves it to
  // be closed by hand.
  DirHandle handle(fdopendir(fd));
  if (!handle) {
    close(fd);
    return std::nullopt;
  }
  while (const dirent* entry = readdir(handle.get())) {
    // Where several names differ only in case, the first in the directory's own order is taken.
    if (equal_ignoring_case(entry->d_name, name)) return std::string(entry->d_name);
  }
  return std::nullopt;
}

bool change_host_directory(const std::string& host) {
  // By descriptor, however long the path.
  const int fd = open_host_directory(host.empty() ? "/" : host);
  if (fd < 0) return false;
  // fchdir moves the whole process, every thread included.
  const bool changed = fchdir(fd) == 0;
  close(fd);
  return changed;
}

std::vector<DriveMapping> host_drives() {
  return {DriveMapping{'C', "", ""}};
}

}  // namespace dos
