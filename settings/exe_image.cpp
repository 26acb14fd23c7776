#include "settings/exe_image.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#endif

#include <cerrno>

#include "settings/locate.h"

namespace settings {

namespace {

// The file's length: 64-bit on both hosts (Windows' plain fstat is 32-bit).
bool file_length(int fd, uint64_t& length) {
#ifdef _WIN32
  struct _stati64 st {};
  if (::_fstati64(fd, &st) != 0) return false;
#else
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
#endif
  length = static_cast<uint64_t>(st.st_size);
  return true;
}

// Reads up to `count` bytes at `offset`. Windows' C runtime has no pread: it
// seeks, then reads (the images are read by one thread).
long long read_at(int fd, uint8_t* into, std::size_t count, uint64_t offset) {
#ifdef _WIN32
  if (::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) return -1;
  const unsigned chunk = count > (1u << 30) ? (1u << 30) : static_cast<unsigned>(count);
  return ::_read(fd, into, chunk);
#else
  return ::pread(fd, into, count, static_cast<off_t>(offset));
#endif
}

}  // namespace

ExeImage read_exe_image(int fd, uint64_t max_bytes) {
  ExeImage image;
  if (!file_length(fd, image.length)) {
    image.status = ImageStatus::kShortRead;
    image.error_number = errno;
    return image;
  }
  if (image.length > max_bytes) {
    image.status = ImageStatus::kTooLarge;
    return image;
  }
  image.bytes.resize(static_cast<std::size_t>(image.length));
  std::size_t filled = 0;
  while (filled < image.bytes.size()) {
    const long long got =
        read_at(fd, image.bytes.data() + filled, image.bytes.size() - filled, filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      image.status = ImageStatus::kShortRead;
      image.error_number = got < 0 ? errno : 0;
      image.bytes.clear();
      return image;
    }
    filled += static_cast<std::size_t>(got);
  }
  const std::optional<std::size_t> body = find_block_body(image.bytes);
  if (!body) {
    image.status = ImageStatus::kNoMarker;
    return image;
  }
  image.body = *body;
  return image;
}

}  // namespace settings
