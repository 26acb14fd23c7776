// An open host directory that closes itself.
#pragma once

#include <dirent.h>

#include <memory>

namespace dos {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

}  // namespace dos
