#include "screen/pc.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>

#include "screen/console.h"
#include "screen/host_stream.h"
#include "screen/layer_state.h"
#include "screen/output.h"
#include "screen/pc_internal.h"
#include "screen/terminal.h"
#include "screen/terminfo_keys.h"
#include "screen/testing.h"
#include "screen/timings.h"

namespace screen {
namespace {

// The PC's text mode refreshes about 70 times a second; more frames than that
// would only slow the program down.
constexpr auto kPresentInterval = std::chrono::microseconds(1000000 / 70);
constexpr Cell kBlank{' ', 0x07};

bool is_mono_adapter(Adapter a) {
  int code = static_cast<int>(a);
  return code >= 1 && code <= 6;
}

RenderMode render_mode() {
  return pc().bios.monochrome() ? RenderMode::Mono : RenderMode::Colour;
}

}  // namespace

PcState& pc() {
  return layer().pc;
}

namespace {

// A cell that shows on the terminal: a character other than a blank, or a
// background other than black.
bool shows_something(Cell cell) {
  return (cell.attr & 0x70) != 0 || (cell.ch != ' ' && cell.ch != 0 && cell.ch != 0xFF);
}

// The bytes that take the terminal's cursor from anywhere to column 0 of the
// row below the full-screen picture: below the lowest row the terminal shows
// with something on it, or the BIOS cursor's row when that is lower. When the
// picture reaches the terminal's last row, a line feed there scrolls it up by
// one, so that the shell never writes inside it.
std::string leave_sequence() {
  PcState& s = pc();
  const int visible = std::min(s.video.rows(), s.term_rows);
  const int cols = std::min(s.video.cols(), s.term_cols);
  int row = 0;
  for (int r = visible - 1; r >= 0 && row == 0; --r) {
    for (int c = 0; c < cols; ++c) {
      if (shows_something(s.video.cell(r, c))) {
        row = r + 1;
        break;
      }
    }
  }
  if (s.bios.cursor_row < visible) row = std::max(row, s.bios.cursor_row);
  std::string out = "\x1b[0m";
  if (row < s.term_rows) return out + "\x1b[" + std::to_string(row + 1) + "H";
  return out + "\x1b[" + std::to_string(s.term_rows) + "H\r\n";
}

// After the last picture of a full-screen run (presented): the cursor goes
// below it. Nothing may be presented after this.
void leave_picture() {
  PcState& s = pc();
  if (s.presentation != Presentation::FullScreen || !s.started || s.finished) return;
  if (s.fd < 0 || !s.shown) return;
  set_leave_bytes({});  // from here a signal finds the cursor below the picture
  write_all(s.fd, leave_sequence());
}

void at_exit_restore() {
  PcState& s = pc();
  if (!s.started || s.finished) return;
  present();
  leave_picture();
  s.finished = true;
  restore_terminal();
}

// Asks the terminal where its cursor is; the inline rows start there. A reply
// later than the wait is still read as a reply (the decoder expects it).
void locate_cursor() {
  PcState& s = pc();
  if (!s.shown) return;
  s.located = true;
  if (ask_cursor_position()) {
    s.bios.cursor_row = std::min(s.cursor_report->row, s.video.rows() - 1);
    s.bios.cursor_col = std::min(s.cursor_report->col, s.video.cols() - 1);
  }
  s.presenter.assume_shown(s.video);
  s.presenter.set_cursor_known(s.bios.cursor_row, s.bios.cursor_col);
}

void resize_keeping(VideoBuffer& video, int rows, int cols) {
  VideoBuffer next(rows, cols, kBlank);
  for (int r = 0; r < std::min(rows, video.rows()); ++r) {
    for (int c = 0; c < std::min(cols, video.cols()); ++c) next.set(r, c, video.cell(r, c));
  }
  video = std::move(next);
}

}  // namespace

LayerState& layer() {
  static LayerState state;
  return state;
}

std::optional<Adapter> parse_adapter(const std::string& name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::pair<const char*, Adapter> kNames[] = {
      {"none", Adapter::None},
      {"mda", Adapter::Mda},
      {"egamono", Adapter::EgaMono},
      {"mcgamono", Adapter::McgaMono},
      {"vgamono", Adapter::VgaMono},
      {"herc", Adapter::Hercules},
      {"hercules", Adapter::Hercules},
      {"hercplus", Adapter::HerculesPlus},
      {"incolor", Adapter::HerculesInColor},
      {"cga", Adapter::Cga},
      {"ega", Adapter::EgaColor},
      {"mcga", Adapter::McgaColor},
      {"vga", Adapter::VgaColor},
  };
  for (const auto& [text, adapter] : kNames) {
    if (n == text) return adapter;
  }
  return std::nullopt;
}

PcConfig config_from_environment() {
  PcConfig config;
  if (const char* name = std::getenv("DOSADAPTER")) {
    if (auto adapter = parse_adapter(name)) {
      config.adapter = *adapter;
      config.adapter_given = true;
    }
  }
  const char* no_color = std::getenv("NO_COLOR");
  if (!config.adapter_given && no_color && *no_color) config.adapter = Adapter::VgaMono;
  config.terminal_fd = open_controlling_terminal();
  if (config.terminal_fd) config.cursor_addressing = terminal_addresses_cursor(*config.terminal_fd);
  return config;
}

void start(Presentation presentation, const PcConfig& config) {
  PcState& s = pc();
  s.started = true;
  s.finished = false;
  s.presentation = presentation;
  s.bios = BiosState{};
  s.bios.adapter = config.adapter;
  s.bios.video_mode = is_mono_adapter(config.adapter) ? 7 : 3;
  s.fd = config.terminal_fd.value_or(-1);
  s.drawable = s.fd >= 0 && config.cursor_addressing;
  s.shown = s.drawable;
  s.located = s.drawable && presentation == Presentation::FullScreen;
  s.break_pending = false;
  s.in_break = false;
  s.broken = false;
  if (s.fd >= 0) {
    remember_terminal_modes(s.fd);
    if (auto size = query_terminal_size(s.fd)) {
      s.term_rows = size->rows;
      s.term_cols = size->cols;
    }
    install_signal_handlers(presentation == Presentation::Inline);
    s.decoder = KeyDecoder{};
    for (const TerminfoKey& k : terminfo_keys(s.fd)) s.decoder.add_sequence(k.bytes, k.key);
    static bool registered = false;
    if (!registered) registered = std::atexit(at_exit_restore) == 0;
  }
  s.presenter = Presenter(presentation == Presentation::Inline ? PresentForm::Inline
                                                               : PresentForm::FullScreen);
  s.presenter.set_terminal_size(s.term_rows, s.term_cols);

  if (presentation == Presentation::FullScreen) {
    s.video.resize(25, 80, kBlank);
    s.video.keep_scrolled_rows(false);
    if (s.drawable) s.raw = set_raw_mode(s.fd, /*keep_interrupt=*/true);
  } else {
    s.video.resize(s.fd >= 0 ? s.term_rows : 25,
                   s.fd >= 0 ? std::min(s.term_cols, VideoBuffer::kMaxCols) : 80, kBlank);
    s.video.keep_scrolled_rows(true);
    s.presenter.assume_shown(s.video);
    if (config.defer_inline) {
      s.shown = false;
    } else {
      locate_cursor();
    }
  }
  console_reset();
  layer().kit = KitState{};
  s.last_present = Clock::time_point{};
  if (presentation == Presentation::FullScreen) present();
}

bool start_full_screen(std::string_view program) {
  PcConfig config = config_from_environment();
  if (!config.terminal_fd || !config.cursor_addressing) {
    write_error_line(std::string(program) +
                     ": needs a terminal that can show the screen (none here)");
    return false;
  }
  start(Presentation::FullScreen, config);
  return true;
}

void show_inline(CursorQuery query) {
  PcState& s = pc();
  if (s.presentation != Presentation::Inline || s.shown || !s.drawable || s.fd < 0) return;
  s.shown = true;
  if (query == CursorQuery::Ask) {
    locate_cursor();
    console_reset();
  } else {
    s.presenter.assume_shown(s.video);
  }
}

bool has_terminal() {
  return pc().fd >= 0;
}
bool has_screen() {
  return pc().fd >= 0 && pc().drawable;
}
int terminal_rows() {
  handle_resize();
  return pc().term_rows;
}
bool terminal_has_rows(int rows) {
  if (terminal_rows() >= rows) return true;
  if (pc().fd < 0 || !grow_terminal_rows(pc().fd, rows)) return false;
  return terminal_rows() >= rows;  // the grown window came as a resize
}
int terminal_cols() {
  handle_resize();
  return pc().term_cols;
}

InlineChange take_inline_change() {
  handle_resize();
  PcState& s = pc();
  InlineChange change{s.resized, s.rows_moved_up};
  s.resized = false;
  s.rows_moved_up = 0;
  return change;
}

VideoBuffer& video() {
  return pc().video;
}
BiosState& bios() {
  return pc().bios;
}

// Sends what the terminal takes of the rendered bytes; with `wait`, all of them.
void send_frame_bytes(bool wait) {
  PcState& s = pc();
  if (s.frame_bytes.empty() || s.fd < 0) return;
  if (wait) {
    if (!write_all(s.fd, s.frame_bytes)) s.fd = -1;
    s.frame_bytes.clear();
    return;
  }
  std::optional<size_t> sent = write_some(s.fd, s.frame_bytes);
  if (!sent) {
    s.fd = -1;  // the terminal is gone
    s.frame_bytes.clear();
    return;
  }
  s.frame_bytes.erase(0, *sent);
}

void render_changes() {
  PcState& s = pc();
  int scrolls = s.video.take_full_scrolls();
  std::vector<Cell> scrolled = s.video.take_scrolled_rows();
  s.last_present = Clock::now();
  if (s.fd < 0 || !s.shown || !s.started || s.finished) return;
  // Appended: bytes of an earlier frame that the terminal has not taken yet
  // go first.
  s.presenter.render(Frame{s.video, s.bios, render_mode(), scrolls, &scrolled}, s.frame_bytes);
  // A signal that ends the run leaves this picture as every other end does;
  // CAN first cuts short a sequence the terminal may be in the middle of.
  if (s.presentation == Presentation::FullScreen) {
    set_leave_bytes("\x18" + leave_sequence());
  } else if (s.located) {
    // Inline the cursor is after the output; on a prompt's row (a pause) the
    // line is ended.
    set_leave_bytes(s.bios.cursor_col != 0 ? "\x18\x1b[0m\r\n" : "");
  }
}

namespace {

void render_frame() {
  handle_resize();
  render_changes();
}

}  // namespace

void ring_bell() {
  PcState& s = pc();
  if (s.fd < 0 || !s.shown || !s.started || s.finished) return;
  s.frame_bytes += '\a';  // after what is drawn so far; moves no cursor
  send_frame_bytes(false);
}

void present() {
  render_frame();
  send_frame_bytes(true);
}

namespace {

Clock::time_point coarse_now() {
#ifdef CLOCK_MONOTONIC_COARSE
  timespec ts{};
  if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &ts) == 0) {
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(
        std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)));
  }
#endif
  return Clock::now();
}

}  // namespace

void clear_terminal() {
  pc().presenter.clear_terminal();
}

void present_soon() {
  PcState& s = pc();
  // Called for every console write: the coarse clock costs a fraction of the
  // precise one and is far finer than the frame interval.
  if (coarse_now() - s.last_present < kPresentInterval) return;
  if (!s.frame_bytes.empty()) {
    // The terminal is still busy with the last frame: let it catch up rather
    // than wait for it; the next frame carries every change since.
    send_frame_bytes(false);
    s.last_present = Clock::now();
    return;
  }
  render_frame();
  send_frame_bytes(false);
}

void set_video_mode(int mode, bool font8x8) {
  PcState& s = pc();
  if (is_mono_adapter(s.bios.adapter)) {
    mode = 7;  // a monochrome adapter has no other text mode
  } else if (mode != 2 && mode != 3) {
    mode = 3;
  }
  int code = static_cast<int>(s.bios.adapter);
  int rows = 25;
  if (font8x8 && (code == 2 || code == 9)) rows = 43;
  if (font8x8 && (code == 4 || code == 11)) rows = 50;
  s.bios.video_mode = mode;
  s.bios.font8x8 = rows != 25;
  s.bios.cursor_row = 0;
  s.bios.cursor_col = 0;
  s.video.resize(rows, 80, kBlank);
}

void set_text_rows(int rows) {
  PcState& s = pc();
  if (rows != 25 && rows != 43 && rows != 50) return;
  resize_keeping(s.video, rows, s.video.cols());
  s.video.keep_scrolled_rows(s.presentation == Presentation::Inline && s.started);
  s.bios.font8x8 = rows != 25;
  s.bios.cursor_row = std::min(s.bios.cursor_row, rows - 1);
}

void set_cursor(int row, int col) {
  PcState& s = pc();
  s.bios.cursor_row = std::clamp(row, 0, s.video.rows() - 1);
  s.bios.cursor_col = std::clamp(col, 0, s.video.cols() - 1);
}

void set_cursor_visible(bool visible) {
  pc().bios.cursor_visible = visible;
}

bool check_break() {
  PcState& s = pc();
  // Ctrl-C reaches us as SIGINT (the full screen keeps the interrupt character
  // on) or as a byte that read_key decoded; the keyboard is not read here.
  if (take_interrupt_flag()) s.break_pending = true;
  if (s.broken) return true;
  if (!s.break_pending || s.in_break) return false;
  s.in_break = true;
  s.keys.clear();
  if (s.fd >= 0 && !(s.shown && s.located)) {
    // The screen does not know where the terminal's cursor is (plain output
    // moved it, or the screen never went there): the caret goes there.
    write_all(s.fd, "^C\r\n");
  } else {
    con_write("^C");
    con_newline();
    present();
    leave_picture();
  }
  s.finished = true;
  restore_terminal();
  s.broken = true;
  return true;
}

bool break_taken() {
  return pc().broken;
}

int finish_program(int code) {
  PcState& s = pc();
  if (s.started && !s.finished) {
    present();
    leave_picture();
    set_leave_bytes({});  // the program's own end has placed the cursor
    s.finished = true;
  }
  CheckedOutput& out = standard_output();
  out.flush();
  restore_terminal();
  if (out.broken_pipe()) {
    // The reader has gone: end quietly, as a writer to a closed pipe ends.
    end_for_broken_pipe();
  }
  if (s.broken) return kBreakExitCode;
  if (out.failed()) return kWriteErrorExitCode;
  return code;
}

void reset_for_tests(Adapter adapter) {
  LayerState& l = layer();
  l.pc.started = false;
  l.pc.finished = false;
  l.pc.fd = -1;
  l.pc.raw = false;
  l.pc.term_rows = 25;
  l.pc.term_cols = 80;
  l.pc.bios = BiosState{};
  l.pc.bios.adapter = adapter;
  l.pc.bios.video_mode = is_mono_adapter(adapter) ? 7 : 3;
  l.pc.video.resize(25, 80, kBlank);
  l.pc.keys.clear();
  l.pc.break_pending = false;
  l.pc.in_break = false;
  l.pc.broken = false;
  l.pc.drawable = false;
  l.pc.shown = false;
  l.pc.located = false;
  l.pc.decoder = KeyDecoder{};
  console_reset();
  l.kit = KitState{};
}

void set_terminal_size_for_tests(int rows, int cols) {
  pc().term_rows = rows;
  pc().term_cols = cols;
}

}  // namespace screen
