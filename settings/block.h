// The settings block of the lister family: 380 bytes inside the lister's
// executable, headed by a five-byte marker and a NUL. One layout for the
// lister, the setup program and the transfer program. Every field is a byte or
// a byte array, so the struct has no padding; the two option words are kept as
// little-endian byte pairs and read through the accessors below.
#pragma once

#include <cstddef>
#include <cstdint>

namespace settings {

inline constexpr std::size_t kMarkerSize = 5;
inline constexpr std::size_t kBlockSize = 380;
// The body follows the marker and its NUL; the companion programs address the
// fields by their body offset.
inline constexpr std::size_t kBodyStart = kMarkerSize + 1;
inline constexpr std::size_t kBodySize = kBlockSize - kBodyStart;

// Body offsets.
inline constexpr std::size_t kBodyLogoColor = 0;
inline constexpr std::size_t kBodyExtTable = 10;
inline constexpr std::size_t kBodyListOptions = 370;
inline constexpr std::size_t kBodyListOptions2 = 372;
// The body bytes a new release takes over from the lister in use: the ten
// colours, the extension table and ListOptions. ListOptions2 stays as the new
// release has it.
inline constexpr std::size_t TRANSFER_SIZE = kBodyListOptions2;

inline constexpr int EXT_TABLE_SIZE = 60;
// The last TREE_LEVELS entries of the table carry the tree-level colours:
// level n (0 = root) is entry 59 - n.
inline constexpr int TREE_LEVELS = 13;
// The extension list ends at the first entry with this text.
inline constexpr char EXT_END_MARKER[] = ".=+!";
// The largest executable the setup and transfer programs load. Raised far
// above the 16-bit original so that a host build of the lister fits with room.
inline constexpr std::size_t MAX_EXE_SIZE = 64u * 1024u * 1024u;

// ListOptions bits.
inline constexpr uint16_t OPT_UPPERCASE = 0x0001;
inline constexpr uint16_t OPT_SORT_MASK = 0x0006;
inline constexpr uint16_t OPT_SORT_EXT = 0x0000;
inline constexpr uint16_t OPT_SORT_NAME = 0x0002;
inline constexpr uint16_t OPT_SORT_SIZE = 0x0004;
inline constexpr uint16_t OPT_SORT_DATE = 0x0006;
inline constexpr uint16_t OPT_CLEAR_SCREEN = 0x0008;
inline constexpr uint16_t OPT_PAUSE = 0x0010;
inline constexpr uint16_t OPT_COLUMNS_MASK = 0x0060;
inline constexpr uint16_t OPT_COLUMNS_1 = 0x0000;
inline constexpr uint16_t OPT_COLUMNS_2 = 0x0020;
inline constexpr uint16_t OPT_COLUMNS_4 = 0x0040;
inline constexpr uint16_t OPT_COLUMNS_6 = 0x0060;
inline constexpr uint16_t OPT_SPARE = 0x0080;
inline constexpr uint16_t OPT_TREE = 0x0100;
inline constexpr uint16_t OPT_FILES_ONLY = 0x0200;
inline constexpr uint16_t OPT_ALL_FILES = 0x0400;
inline constexpr uint16_t OPT_DIRS_FIRST = 0x0800;
inline constexpr uint16_t OPT_EXEC_ONLY = 0x1000;
inline constexpr uint16_t OPT_REVERSE = 0x2000;
inline constexpr uint16_t OPT_HELP = 0x4000;
inline constexpr uint16_t OPT_INFO = 0x8000;

// ListOptions2 bits.
inline constexpr uint16_t OPT2_HORIZONTAL = 0x0001;
inline constexpr uint16_t OPT2_ASCII = 0x0002;
inline constexpr uint16_t OPT2_BATCH = 0x0004;
inline constexpr uint16_t OPT2_BY_EXT = 0x0008;
inline constexpr uint16_t OPT2_COLOR = 0x0010;
inline constexpr uint16_t OPT2_LINES_RETURN = 0x0020;
inline constexpr uint16_t OPT2_LINES_STAY = 0x0040;

// One colour of the extension table: the colour byte, then a dot, three
// characters padded with blanks and a NUL (".C  ").
struct ExtColorEntry {
  uint8_t color;
  char text[5];
};

struct SettingsBlock {
  char marker[kMarkerSize];
  uint8_t nul;
  uint8_t logo_color;
  uint8_t normal_color;
  uint8_t emphasis_color;
  uint8_t frame_color;
  uint8_t attr_color;
  uint8_t size_color;
  uint8_t date_color;
  uint8_t time_color;
  uint8_t dir_color;
  uint8_t default_file_color;
  ExtColorEntry ext_table[EXT_TABLE_SIZE];
  uint8_t list_options[2];   // little-endian
  uint8_t list_options2[2];  // little-endian

  constexpr uint16_t options() const { return read_le16(list_options); }
  constexpr uint16_t options2() const { return read_le16(list_options2); }
  constexpr void set_options(uint16_t value) { write_le16(list_options, value); }
  constexpr void set_options2(uint16_t value) { write_le16(list_options2, value); }

  static constexpr uint16_t read_le16(const uint8_t (&bytes)[2]) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  }
  static constexpr void write_le16(uint8_t (&bytes)[2], uint16_t value) {
    bytes[0] = static_cast<uint8_t>(value & 0xFF);
    bytes[1] = static_cast<uint8_t>(value >> 8);
  }
};

static_assert(sizeof(ExtColorEntry) == 6);
static_assert(sizeof(SettingsBlock) == kBlockSize);
static_assert(offsetof(SettingsBlock, logo_color) == kBodyStart + kBodyLogoColor);
static_assert(offsetof(SettingsBlock, ext_table) == kBodyStart + kBodyExtTable);
static_assert(offsetof(SettingsBlock, list_options) == kBodyStart + kBodyListOptions);
static_assert(offsetof(SettingsBlock, list_options2) == kBodyStart + kBodyListOptions2);

// Number of extensions: the entries before the first end marker (all 60 when
// there is none).
int extension_count(const SettingsBlock& block);

// True when the entry's text is the end marker.
bool is_end_marker(const ExtColorEntry& entry);

// The colour of directory tree level 0 (root) to TREE_LEVELS - 1; deeper
// levels take the colour of the deepest.
uint8_t tree_color(const SettingsBlock& block, int level);

}  // namespace settings
