// The screen's terminal bytes carried out in a console's cells: a console
// screen buffer of its own, read back cell by cell.
#include "screen/win32/console_output.h"

#include <gtest/gtest.h>

#include <string>

namespace screen {
namespace {

// A fresh 80x25 console screen buffer, or an invalid handle where the
// process cannot have a console.
class ConsoleBuffer {
 public:
  ConsoleBuffer() {
    AllocConsole();  // fails harmlessly when there is one already
    handle_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return;
    SMALL_RECT window{0, 0, 79, 24};
    SetConsoleWindowInfo(handle_, TRUE, &window);
    SetConsoleScreenBufferSize(handle_, {80, 25});
    SetConsoleWindowInfo(handle_, TRUE, &window);
  }
  ~ConsoleBuffer() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

  HANDLE handle() const { return handle_; }

  // The characters of a row, trailing blanks cut.
  std::wstring row(int r) const {
    CHAR_INFO cells[80];
    SMALL_RECT area{0, static_cast<SHORT>(r), 79, static_cast<SHORT>(r)};
    if (!ReadConsoleOutputW(handle_, cells, {80, 1}, {0, 0}, &area)) return L"?";
    std::wstring text;
    for (const CHAR_INFO& cell : cells) text += cell.Char.UnicodeChar;
    while (!text.empty() && text.back() == L' ') text.pop_back();
    return text;
  }
  WORD attr(int r, int c) const {
    CHAR_INFO cell{};
    SMALL_RECT area{static_cast<SHORT>(c), static_cast<SHORT>(r), static_cast<SHORT>(c),
                    static_cast<SHORT>(r)};
    ReadConsoleOutputW(handle_, &cell, {1, 1}, {0, 0}, &area);
    return static_cast<WORD>(cell.Attributes & 0xFF);
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

class ConsoleOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    if (buffer_.handle() == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console here";
    ASSERT_TRUE(output_.read_window());
    ASSERT_TRUE(output_.write("\x1b[0m\x1b[H\x1b[2J"));
  }
  ConsoleBuffer buffer_;
  ConsoleOutput output_{buffer_.handle()};
};

TEST_F(ConsoleOutputTest, TextAndColoursLandInTheirCells) {
  // SGR colours are ANSI's (red first), the cells the PC's (blue first).
  ASSERT_TRUE(output_.write("\x1b[3;5H\x1b[0;31;44mAB\x1b[93mC\x1b[5mD\x1b[0;7mE"));
  EXPECT_EQ(buffer_.row(2), L"    ABCDE");
  EXPECT_EQ(buffer_.attr(2, 4), 0x14);  // red on blue
  EXPECT_EQ(buffer_.attr(2, 6), 0x1E);  // bright yellow on blue
  EXPECT_EQ(buffer_.attr(2, 7), 0x9E);  // blink: the bright background
  EXPECT_EQ(buffer_.attr(2, 8), 0x70);  // reverse of light grey on black
  // UTF-8 cut between two writes, and the box characters the PC shows.
  ASSERT_TRUE(output_.write("\x1b[5;1H\xe2\x94"));
  ASSERT_TRUE(output_.write("\x8c\xe2\x94\x80\x1b[5"));
  ASSERT_TRUE(output_.write("D\x1b[2Cx"));
  EXPECT_EQ(buffer_.row(4), L"\u250C\u2500x");
  EXPECT_EQ(output_.row(), 4);
  EXPECT_EQ(output_.col(), 3);
}

TEST_F(ConsoleOutputTest, TheLastColumnWrapsOnlyWhenMoreFollows) {
  ASSERT_TRUE(output_.write("\x1b[25;80HZ"));
  EXPECT_EQ(buffer_.row(24), std::wstring(79, L' ') + L"Z");
  EXPECT_EQ(buffer_.row(23), L"") << "a full last row scrolls nothing";
  ASSERT_TRUE(output_.write("\x1b[1;1Htop\x1b[25;80HZy"));
  EXPECT_EQ(buffer_.row(0), L"") << "the wrap at the bottom scrolled up";
  EXPECT_EQ(buffer_.row(23), std::wstring(79, L' ') + L"Z");
  EXPECT_EQ(buffer_.row(24), L"y");
}

TEST_F(ConsoleOutputTest, LineFeedsScrollOnlyTheRegion) {
  ASSERT_TRUE(output_.write("\x1b[1;1Hkeep\x1b[2;1Hone\x1b[3;1Htwo\x1b[4;1Hbelow"));
  ASSERT_TRUE(output_.write("\x1b[2;3r\x1b[3;1H\nnew\x1b[r"));
  EXPECT_EQ(buffer_.row(0), L"keep");
  EXPECT_EQ(buffer_.row(1), L"two");
  EXPECT_EQ(buffer_.row(2), L"new");
  EXPECT_EQ(buffer_.row(3), L"below");
}

}  // namespace
}  // namespace screen
