#include "settings/exe_image.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "settings/locate.h"

namespace settings {

ExeImage read_exe_image(int fd, uint64_t max_bytes) {
  ExeImage image;
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    image.status = ImageStatus::kShortRead;
    image.error_number = errno;
    return image;
  }
  image.length = static_cast<uint64_t>(st.st_size);
  if (image.length > max_bytes) {
    image.status = ImageStatus::kTooLarge;
    return image;
  }
  image.bytes.resize(static_cast<std::size_t>(image.length));
  std::size_t filled = 0;
  while (filled < image.bytes.size()) {
    const ssize_t got = ::pread(fd, image.bytes.data() + filled, image.bytes.size() - filled,
                                static_cast<off_t>(filled));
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
