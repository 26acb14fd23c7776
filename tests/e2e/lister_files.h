// Helpers for the end-to-end tests of the programs that rewrite the lister's
// executable: file bytes and times, the settings block's place, and running a
// program as the user that owns the test's files (uid 65534 when the tests
// run as root, so that permissions mean what they mean).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace lister_files {

constexpr uid_t kFileUser = 65534;

inline bool running_as_root() {
  return ::geteuid() == 0;
}

// The program and its arguments, run as the file user when the tests are root.
struct Command {
  std::string program;
  std::vector<std::string> args;
};
inline Command as_file_user(const std::string& program, std::vector<std::string> args = {}) {
  if (!running_as_root()) return {program, std::move(args)};
  std::vector<std::string> wrapped = {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                      program};
  wrapped.insert(wrapped.end(), args.begin(), args.end());
  return {"/usr/bin/setpriv", std::move(wrapped)};
}

// Gives a path to the file user (when the tests are root).
inline void give_to_file_user(const std::string& path) {
  if (running_as_root()) (void)::lchown(path.c_str(), kFileUser, kFileUser);
}

// The whole file in one read (the lister is megabytes long).
inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Writes the file with the mode, owned by the file user.
inline bool write_bytes(const std::string& path, const std::string& bytes, mode_t mode) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  give_to_file_user(path);
  return ::chmod(path.c_str(), mode) == 0;
}

// The first byte of the block body: two bytes after the marker.
inline size_t body_offset(const std::string& image) {
  const size_t at = image.find("xyzzy");
  return at == std::string::npos ? at : at + 6;
}

// A small stand-in for a lister: filler, the marker, a block body whose byte
// i is `fill` + i, and a tail.
inline std::string small_lister(char fill, size_t tail = 300) {
  std::string image(200, 'h');
  image += "xyzzy";
  image += '\0';
  for (int i = 0; i < 374; ++i) image += static_cast<char>(fill + i);
  image += std::string(tail, 't');
  return image;
}

struct FileFacts {
  std::string bytes;
  mode_t mode = 0;
  uid_t uid = 0;
  timespec mtime{};
  bool operator==(const FileFacts& other) const {
    return bytes == other.bytes && mode == other.mode && uid == other.uid &&
           mtime.tv_sec == other.mtime.tv_sec && mtime.tv_nsec == other.mtime.tv_nsec;
  }
};

inline FileFacts facts(const std::string& path) {
  FileFacts f;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return f;
  f.bytes = read_bytes(path);
  f.mode = st.st_mode & 07777;
  f.uid = st.st_uid;
  f.mtime = st.st_mtim;
  return f;
}

// Every name in a folder but "." and "..", hidden ones included.
inline std::set<std::string> names_in(const std::string& dir) {
  std::set<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    ::closedir(d);
  }
  return names;
}

// The byte offsets at which two images of one length differ.
inline std::vector<size_t> differing_offsets(const std::string& a, const std::string& b) {
  std::vector<size_t> at;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
    if (a[i] != b[i]) at.push_back(i);
  }
  return at;
}

}  // namespace lister_files
