// The settings-block finder and loaders on arbitrary images: the shared
// reader, the setup program's working copy and the transfer program's run
// between an old and a new image on a small real drive.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "settings/block.h"
#include "settings/exe_image.h"
#include "settings/locate.h"
#include "tarnsetup/setup_settings.h"
#include "tarnupd/transfer.h"

namespace {

void write_file(const std::string& path, const std::string& bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0755);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
  close(fd);
}

// The image as the programs read it: from an open file.
settings::ExeImage read_through_file(const std::vector<uint8_t>& image, uint64_t bound) {
  const int fd = memfd_create("image", 0);
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(write(fd, image.data(), image.size()) == static_cast<ssize_t>(image.size()));
  settings::ExeImage read = settings::read_exe_image(fd, bound);
  close(fd);
  return read;
}

void check_image(const std::vector<uint8_t>& image) {
  const std::optional<size_t> body = settings::find_block_body(image);

  const settings::ExeImage whole = read_through_file(image, image.size());
  FUZZ_CHECK(whole.length == image.size());
  if (body) {
    FUZZ_CHECK(whole.status == settings::ImageStatus::kOk && whole.body == *body);
  } else {
    FUZZ_CHECK(whole.status == settings::ImageStatus::kNoMarker);
  }
  if (!image.empty()) {
    FUZZ_CHECK(read_through_file(image, image.size() - 1).status ==
               settings::ImageStatus::kTooLarge);
  }
  if (!body) return;
  FUZZ_CHECK(*body + settings::kBodySize <= image.size());

  // Reading the block and writing it back leaves the image as it was.
  const settings::SettingsBlock block = settings::read_block(image, *body);
  std::vector<uint8_t> copy = image;
  settings::write_block(copy, *body, block);
  FUZZ_CHECK(copy == image);
  const int count = settings::extension_count(block);
  FUZZ_CHECK(count >= 0 && count <= settings::EXT_TABLE_SIZE);
  for (int level = 0; level < settings::TREE_LEVELS + 2; ++level)
    settings::tree_color(block, level);

  // The setup program's working copy, stored back, touches only the body.
  const tarnsetup::SetupSettings work = tarnsetup::load_settings(image, *body);
  const tarnsetup::ExtensionCount ext = tarnsetup::count_extensions(work);
  FUZZ_CHECK(ext.last_ext >= -1 && ext.last_ext < settings::EXT_TABLE_SIZE);
  tarnsetup::store_settings(work, copy, *body);
  FUZZ_CHECK(
      std::equal(copy.begin(), copy.begin() + static_cast<std::ptrdiff_t>(*body), image.begin()));
  FUZZ_CHECK(std::equal(copy.begin() + static_cast<std::ptrdiff_t>(*body + settings::kBodySize),
                        copy.end(),
                        image.begin() + static_cast<std::ptrdiff_t>(*body + settings::kBodySize)));
  FUZZ_CHECK(!tarnsetup::settings_changed(work, copy, *body));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The transfer program reports on standard output; the fuzzer needs none of it.
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, STDOUT_FILENO);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two images: the old lister's up to the first NUL NUL NUL, then the new one's.
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find(std::string(3, '\0'));
  const std::string old_image = bytes.substr(0, split);
  const std::string new_image = split == std::string::npos ? "" : bytes.substr(split + 3);

  check_image(std::vector<uint8_t>(old_image.begin(), old_image.end()));
  check_image(std::vector<uint8_t>(new_image.begin(), new_image.end()));

  const std::string dir = fuzz::test_drive() + "/upd";
  mkdir(dir.c_str(), 0755);
  tarnupd::Transfer transfer;
  transfer.old_path = dir + "/tarn";
  transfer.new_path = dir + "/tarnnew";
  write_file(transfer.old_path, old_image);
  write_file(transfer.new_path, new_image);
  const int status = tarnupd::run_transfer(transfer);
  if (status == 0) {
    // The new release carries the old settings under the old name.
    FUZZ_CHECK(access(transfer.new_path.c_str(), F_OK) != 0);
    const int fd = open(transfer.old_path.c_str(), O_RDONLY);
    FUZZ_CHECK(fd >= 0);
    const settings::ExeImage result = settings::read_exe_image(fd, settings::MAX_EXE_SIZE);
    close(fd);
    FUZZ_CHECK(result.status == settings::ImageStatus::kOk);
    FUZZ_CHECK(result.bytes.size() == new_image.size());
    const std::optional<size_t> old_body = settings::find_block_body(
        std::span(reinterpret_cast<const uint8_t*>(old_image.data()), old_image.size()));
    FUZZ_CHECK(old_body.has_value());
    // Compared as bytes: the old image is held as chars, which may be signed.
    const auto* old_bytes = reinterpret_cast<const uint8_t*>(old_image.data());
    FUZZ_CHECK(std::equal(
        result.bytes.begin() + static_cast<std::ptrdiff_t>(result.body),
        result.bytes.begin() + static_cast<std::ptrdiff_t>(result.body + settings::TRANSFER_SIZE),
        old_bytes + *old_body));
  }
  unlink(transfer.old_path.c_str());
  unlink(transfer.new_path.c_str());
  return 0;
}
