// The state of one run of the setup program, made in main and handed down:
// the lister's file as read, where its block lies, the working copy the menus
// edit, and the screen facts the menus draw with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dos/replace_file.h"
#include "tarnsetup/setup_settings.h"

namespace tarnsetup {

struct Setup {
  // The lister's file as the user named it ("./tarn" by default, "tarn.exe" on
  // Windows), and the file a save replaces: the same, with a link followed.
#ifdef _WIN32
  std::string file_path = "tarn.exe";
#else
  std::string file_path = "./tarn";
#endif
  std::string target_path;
  // The file's permission bits and owner, which the saved file keeps.
  dos::FileLook file_look;

  // The whole file as read. It does not change until a save: it is what a
  // discard returns to and what the change test compares with.
  std::vector<uint8_t> image;
  std::size_t body = 0;  // offset of the block body in `image`

  SetupSettings work;  // the working copy the menus edit
  int last_ext = -1;
  int last_ext_row = -1;

  uint16_t video_segment = 0xB800;  // from scr_video_init
  uint8_t frame_attr = 0x01;        // lines and frames of every menu: 0x06 on 0xB000, else 0x01
};

// The working copy from the file image (at start, and when the user discards
// every change).
void load_settings(Setup& setup);

// Sets last_ext and last_ext_row from the working copy.
void count_extensions(Setup& setup);

// True when the working copy differs from the file as read.
bool settings_changed(const Setup& setup);

}  // namespace tarnsetup
