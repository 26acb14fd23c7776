// The setup program's editor end to end: a copy of the built lister, the
// built setup program in a pseudo-terminal with keys as terminals send them,
// and after each run the bytes of the settings block in the file it wrote;
// then the saved lister run with its new settings. The setup program changes
// files, so under root it runs as an ordinary user (uid 65534) over a copy
// that user owns.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/drive_session.h"
#include "tests/harness/pty_session.h"
#include "tests/harness/temp_drive.h"

namespace {

using harness::Key;
using harness::PtySession;

constexpr uid_t kOrdinaryUser = 65534;

// Offsets in the block body.
constexpr size_t kLogo = 0;
constexpr size_t kExtTable = 10;
constexpr size_t kOptions = 370;
constexpr size_t kOptions2 = 372;

// Whole files in one read: a sanitized lister is several megabytes.
std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

size_t body_of(const std::vector<uint8_t>& image) {
  const std::string marker = "xyzzy";
  auto hit = std::search(image.begin(), image.end(), marker.begin(), marker.end());
  return hit == image.end() ? std::string::npos : static_cast<size_t>(hit - image.begin()) + 6;
}

class SetupEditor : public testing::Test {
 protected:
  void SetUp() override {
    setup_program_ = harness::built_program("tarnsetup");
    const std::string tarn = harness::built_program("tarn");
    ASSERT_FALSE(setup_program_.empty()) << "tarnsetup not found under TARN_BUILD_DIR";
    ASSERT_FALSE(tarn.empty()) << "tarn not found under TARN_BUILD_DIR";
    original_ = read_bytes(tarn);
    body_ = body_of(original_);
    ASSERT_NE(body_, std::string::npos);
    lister_ = drive_.host_path("tarn");
    write_bytes(lister_, original_);
    ASSERT_EQ(::chmod(lister_.c_str(), 0755), 0);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(drive_.path().c_str(), kOrdinaryUser, kOrdinaryUser), 0);
      ASSERT_EQ(::chown(lister_.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
    }
  }

  std::unique_ptr<PtySession> start(const std::string& program) {
    harness::PtyOptions options;
    options.program = program;
    if (::geteuid() == 0) {
      options.program = "/usr/bin/setpriv";
      options.args = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", program};
    }
    options.cwd = drive_.path();
    options.env["DOSDRIVES"] = drive_.dosdrives('C');
    // A lone Esc is told from a sequence in 5 ms, so that waiting until the
    // editor is idle sees every key's effect.
    options.env["DOSTERMWAIT"] = "10";
    auto session = e2e::start_session(options);
    EXPECT_TRUE(session);
    return session;
  }

  // The setup program, showing its first menu.
  std::unique_ptr<PtySession> start_setup() {
    auto session = start(setup_program_);
    if (session && !session->wait_for_text(" Heading Colors Menu ")) {
      ADD_FAILURE() << "no heading menu:\n" << session->dump();
    }
    return session;
  }

  // Sends the keys and waits until the screen has taken them.
  static void keys(PtySession& s, std::initializer_list<Key> list) {
    for (Key k : list) {
      ASSERT_TRUE(s.send_key(k));
      ASSERT_TRUE(s.wait_idle()) << s.dump();
    }
  }
  static void text(PtySession& s, std::string_view typed) {
    for (char ch : typed) {
      ASSERT_TRUE(s.send(std::string(1, ch)));
      ASSERT_TRUE(s.wait_idle()) << s.dump();
    }
  }
  static void expect_shown(PtySession& s, std::string_view what) {
    EXPECT_TRUE(s.wait_for_text(what)) << what << "\n" << s.dump();
  }

  // ESC, and with changes the save question answered with `answer`.
  static void quit(PtySession& s, std::string_view answer) {
    keys(s, {Key::Escape});
    if (!answer.empty()) {
      expect_shown(s, "SAVE CHANGES BEFORE QUITTING?? <Y/N>");
      expect_shown(s, "Any key besides 'Y' or 'N' stays here");
      ASSERT_TRUE(s.send(answer));
    }
    EXPECT_EQ(s.wait_exit().describe(), "exit 0") << s.dump();
  }

  std::vector<uint8_t> saved() const { return read_bytes(lister_); }
  uint8_t byte(size_t body_offset) const { return saved().at(body_ + body_offset); }
  uint8_t entry_colour(int i) const { return byte(kExtTable + 6 * i); }
  std::string entry_text(int i) const {
    std::vector<uint8_t> image = saved();
    return std::string(reinterpret_cast<const char*>(&image[body_ + kExtTable + 6 * i + 1]));
  }
  uint16_t word(size_t body_offset) const {
    std::vector<uint8_t> image = saved();
    return static_cast<uint16_t>(image[body_ + body_offset] | image[body_ + body_offset + 1] << 8);
  }
  // The saved file equals the file as it was but for these body offsets.
  void expect_only_changed(std::initializer_list<size_t> offsets) const {
    std::vector<uint8_t> now = saved();
    ASSERT_EQ(now.size(), original_.size());
    for (size_t offset : offsets) now[body_ + offset] = original_[body_ + offset];
    auto diff = std::mismatch(now.begin(), now.end(), original_.begin());
    EXPECT_TRUE(diff.first == now.end())
        << "byte " << (diff.first - now.begin()) << " changed (body at " << body_ << ")";
  }
  void expect_unchanged() const { EXPECT_TRUE(saved() == original_); }

  std::string setup_program_;
  std::string lister_;
  std::vector<uint8_t> original_;
  size_t body_ = 0;
  harness::TempDrive drive_;
};

TEST_F(SetupEditor, ColoursInTheThreeColourMenus) {
  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F5});
  expect_shown(*s, "Enter new foreground color (SPACE toggles, ESC ends): ");
  text(*s, "5");  // logo 0x13 -> 0x15
  // F2 and F6 as the Linux console sends them, an arrow in keypad mode.
  ASSERT_TRUE(s->send("\x1b[[B"));
  expect_shown(*s, " File Extensions Menu ");
  ASSERT_TRUE(s->send("\x1bOC"));
  ASSERT_TRUE(s->wait_idle()) << s->dump();
  keys(*s, {Key::F6});
  expect_shown(*s, "Enter new background color (SPACE toggles, ESC ends): ");
  text(*s, "9");  // .COM 0x0C -> 0x9C
  keys(*s, {Key::F3});
  expect_shown(*s, " Directory Tree Colors Menu ");
  keys(*s, {Key::Down, Key::F5});
  text(*s, "  ");  // level 1, entry 58: 0x04 -> 0x06
  keys(*s, {Key::Escape});
  // F1 as VT220 and rxvt send it: back to the first menu, its cursor kept.
  ASSERT_TRUE(s->send("\x1b[11~"));
  expect_shown(*s, "<  TARN LOGO color  >");
  quit(*s, "Y");
  EXPECT_EQ(byte(kLogo), 0x15);
  EXPECT_EQ(entry_colour(1), 0x9C);
  EXPECT_EQ(entry_colour(58), 0x06);
  expect_only_changed({kLogo, kExtTable + 6, kExtTable + 6 * 58});
}

TEST_F(SetupEditor, TheLogoRefusesToHide) {
  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F5});
  text(*s, "1");
  expect_shown(*s, "It's not NICE to hide my logo!!");
  auto at = s->screen().find("It's not NICE");
  ASSERT_TRUE(at);
  EXPECT_TRUE(s->cell(at->row, at->col).blink);
  quit(*s, "");  // nothing changed: no question
  expect_unchanged();
}

TEST_F(SetupEditor, BlinkingLogoShowsInTheSavedLister) {
  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F6});
  text(*s, "a");  // green, blinking
  quit(*s, "y");
  EXPECT_EQ(byte(kLogo), 0xA3);
  expect_only_changed({kLogo});

  auto lister = start(lister_);
  ASSERT_TRUE(lister);
  EXPECT_EQ(lister->wait_exit().describe(), "exit 0");
  auto banner = lister->screen().find("TARN.EXE - Version 1.67");
  ASSERT_TRUE(banner) << lister->dump();
  const harness::ScreenCell cell = lister->cell(banner->row, banner->col);
  EXPECT_EQ(cell.bg, 2) << cell.describe();  // green
  EXPECT_EQ(cell.fg, 6) << cell.describe();  // cyan
  EXPECT_TRUE(cell.blink) << cell.describe();
}

TEST_F(SetupEditor, AddingAndDeletingExtensions) {
  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F2, Key::F7});
  expect_shown(*s, "Enter your new extension:  .");
  text(*s, "zi");
  keys(*s, {Key::Backspace});
  text(*s, "ip");
  quit(*s, "Y");
  EXPECT_EQ(entry_text(22), ".ZIP");
  EXPECT_EQ(entry_colour(22), 0x06);
  EXPECT_EQ(entry_text(23), ".=+!");
  EXPECT_EQ(entry_text(24), ".   ");

  original_ = saved();
  s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F2, Key::F8});
  quit(*s, "Y");
  EXPECT_EQ(entry_text(0), ".COM");
  EXPECT_EQ(entry_colour(0), 0x0C);
  EXPECT_EQ(entry_text(21), ".ZIP");
  EXPECT_EQ(entry_text(22), ".=+!");
}

TEST_F(SetupEditor, DeletingEntryZeroOfTheDefaults) {
  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F2, Key::F8});
  quit(*s, "Y");
  EXPECT_EQ(entry_text(0), ".COM");
  EXPECT_EQ(entry_text(20), ".INC");
  EXPECT_EQ(entry_text(21), ".=+!");
  EXPECT_EQ(entry_colour(47), 0x05);  // the tree colours stay
  EXPECT_EQ(entry_text(59), ".DIR");
}

TEST_F(SetupEditor, The47thExtensionIsRefused) {
  // A lister with 46 extensions: the marker at entry 46.
  std::vector<uint8_t> image = original_;
  for (int i = 22; i < 46; ++i) {
    const std::string ext = ".X" + std::string(1, static_cast<char>('A' + i - 22)) + "Z";
    std::copy(ext.begin(), ext.end(), image.begin() + body_ + kExtTable + 6 * i + 1);
  }
  const std::string marker = ".=+!";
  std::copy(marker.begin(), marker.end(), image.begin() + body_ + kExtTable + 6 * 46 + 1);
  write_bytes(lister_, image);
  original_ = image;

  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F2, Key::F7});
  expect_shown(*s, "No room for another extension!!");
  text(*s, "abc");
  quit(*s, "");  // nothing changed
  expect_unchanged();
  EXPECT_EQ(entry_text(47), ".   ");
}

TEST_F(SetupEditor, DiscardThenQuitWithoutQuestion) {
  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F5});
  text(*s, "7");
  keys(*s, {Key::F10});
  expect_shown(*s, "DISCARD ALL CHANGES?? <Y/N>");
  text(*s, "Y");
  expect_shown(*s, "F1 = Heading colors menu");
  quit(*s, "");
  expect_unchanged();
}

TEST_F(SetupEditor, TheSaveQuestion) {
  // N quits without writing.
  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F5});
  text(*s, "7");
  quit(*s, "N");
  expect_unchanged();

  // Another key stays in the editor; a second ESC asks again.
  s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F5});
  text(*s, "7");
  keys(*s, {Key::Escape});
  expect_shown(*s, "SAVE CHANGES BEFORE QUITTING?? <Y/N>");
  text(*s, "x");
  expect_shown(*s, "ESC = SAVE/QUIT menu");
  EXPECT_TRUE(s->running());
  keys(*s, {Key::F5});
  text(*s, "4");
  quit(*s, "Y");
  EXPECT_EQ(byte(kLogo), 0x14);
}

// Ctrl-C is Ctrl-Break: the run ends with 255 and writes nothing, at the
// menus and inside a colour prompt alike, changes made or not.
TEST_F(SetupEditor, CtrlBreakEndsWithoutWriting) {
  for (bool in_prompt : {false, true}) {
    SCOPED_TRACE(in_prompt ? "in a colour prompt" : "at the menus");
    auto s = start_setup();
    ASSERT_TRUE(s);
    keys(*s, {Key::F5});
    text(*s, "7");
    if (in_prompt) keys(*s, {Key::F6});
    ASSERT_TRUE(s->send_key(Key::CtrlC));
    EXPECT_EQ(s->wait_exit().describe(), "exit 255") << s->dump();
    expect_unchanged();
  }
}

TEST_F(SetupEditor, OptionLetters) {
  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F4});
  expect_shown(*s, " Default Options Menu ");
  text(*s, "l");
  text(*s, "M");
  quit(*s, "Y");
  EXPECT_EQ(word(kOptions), 0x0C58 | 0x0200);
  EXPECT_EQ(word(kOptions2), 0x0010);

  s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F4});
  text(*s, "z");
  quit(*s, "Y");
  EXPECT_EQ(word(kOptions), 0x0C58);
  expect_only_changed({});

  // q twice: no net change, so ESC quits at once.
  s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F4});
  text(*s, "qQ");
  quit(*s, "");
  expect_unchanged();
}

TEST_F(SetupEditor, OptionBitsOutsideTheMenuStay) {
  // OPT_SPARE and OPT_INFO set in the file.
  std::vector<uint8_t> image = original_;
  image[body_ + kOptions] |= 0x80;
  image[body_ + kOptions + 1] |= 0x80;
  write_bytes(lister_, image);
  original_ = image;
  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F4});
  text(*s, "k");
  quit(*s, "Y");
  EXPECT_EQ(word(kOptions), 0x8C58 | 0x0080 | 0x0001);
}

TEST_F(SetupEditor, NoNetChangeQuitsAtOnce) {
  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F5});
  text(*s, "7");
  keys(*s, {Key::F5});
  text(*s, "3");
  quit(*s, "");
  expect_unchanged();
}

TEST_F(SetupEditor, ColourSwitchedOffGivesThePlainBanner) {
  auto s = start_setup();
  ASSERT_TRUE(s);
  keys(*s, {Key::F4});
  text(*s, "s");
  expect_shown(*s, "s. Display files in Color       off");
  quit(*s, "Y");
  EXPECT_EQ(word(kOptions2), 0x0000);

  auto lister = start(lister_);
  ASSERT_TRUE(lister);
  EXPECT_EQ(lister->wait_exit().describe(), "exit 0");
  auto banner = lister->screen().find("TARN.EXE - Version 1.67");
  ASSERT_TRUE(banner) << lister->dump();
  EXPECT_EQ(banner->col, 29) << "the plain banner";
  EXPECT_EQ(lister->cell(banner->row, banner->col).bg, harness::kDefaultColor);
}

}  // namespace
