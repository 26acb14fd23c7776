#include "tarn/read_progress.h"

#include <algorithm>

#include "screen/kit.h"
#include "screen/pc.h"
#include "screen/screen_text.h"
#include "screen/timings.h"
#include "tarn/entry_format.h"
#include "tarn/figures.h"
#include "tarn/paging.h"
#include "tarn/plain_output.h"

namespace tarn {
namespace {

// The end of `path` that fits in `width` columns, "..." before it when cut.
std::string path_end(std::string_view path, size_t width) {
  if (text_width(path) <= width) return std::string(path);
  if (width < 4) return "";
  size_t start = 0;
  while (start < path.size() && text_width(path.substr(start)) > width - 3) {
    start = screen::character_end(path, start);
  }
  return "..." + std::string(path.substr(start));
}

}  // namespace

std::string progress_text(uint64_t dirs, uint64_t entries, std::string_view dir_path,
                          size_t width) {
  std::string text =
      concat({"Reading: ", group_digits(dirs), dirs == 1 ? " directory, " : " directories, ",
              group_digits(entries), entries == 1 ? " entry" : " entries"});
  if (!dir_path.empty() && text_width(text) + 2 < width) {
    text += "  ";
    text += path_end(dir_path, width - text_width(text));
  }
  return cut_width(text, width);
}

ReadProgress::ReadProgress(Lister& lister)
    : lister_(lister),
      first_after_(screen::scaled_delay(kFirstAfter)),
      every_(screen::scaled_delay(kEvery)) {
  const bool composed = lister.display.composer_started && lister.opt2(settings::OPT2_COLOR);
  enabled_ = lister.has_terminal && (composed || lister.listing.out_is_terminal);
}

ReadProgress::~ReadProgress() {
  try {
    erase();
  } catch (...) {
    // The run is ending already (a failed write, say): nothing more to tidy.
  }
}

void ReadProgress::directory_read(std::string_view dir_path, size_t entries) {
  dirs_.fetch_add(1, std::memory_order_relaxed);
  entries_.fetch_add(entries, std::memory_order_relaxed);
  if (!enabled_) return;
  {
    const std::lock_guard lock(path_mutex_);
    path_.assign(dir_path);
  }
  if (std::this_thread::get_id() == owner_) tick();
}

void ReadProgress::reading(std::string_view dir_path) {
  if (!enabled_) return;
  {
    const std::lock_guard lock(path_mutex_);
    path_.assign(dir_path);
  }
  tick();
}

void ReadProgress::finish() {
  erase();
}

void ReadProgress::tick() {
  const Clock::time_point now = Clock::now();
  if (now - start_ < first_after_ || (shown_ && now - last_shown_ < every_)) return;
  last_shown_ = now;
  std::string path;
  {
    const std::lock_guard lock(path_mutex_);
    path = path_;
  }
  const size_t width = static_cast<size_t>(std::max(lister_.display.screen_cols - 1, 1));
  show(progress_text(dirs_.load(std::memory_order_relaxed),
                     entries_.load(std::memory_order_relaxed), shown_name(lister_, path), width));
}

void ReadProgress::show(const std::string& text) {
  if (lister_.display.composer_started && lister_.opt2(settings::OPT2_COLOR)) {
    // On the row the composer fills next, through the screen; the cells under
    // it come back when it is erased, so nothing of it stays or scrolls.
    screen::VideoBuffer& video = screen::video();
    // A resize moves the rows: the line stays on the row the composer fills next.
    follow_terminal(lister_);
    const int row = lister_.display.cur_row;
    if (shown_) row_ = row;
    if (!shown_) {
      row_ = row;
      saved_.clear();
      for (int col = 0; col < video.cols(); ++col) saved_.push_back(video.cell(row, col));
    }
    for (int col = 0; col < video.cols(); ++col) {
      video.set(row_, col, screen::Cell{' ', lister_.display.start_attr});
    }
    screen::scr_put_text(row_, 0, lister_.settings.normal_color, composer_text(text));
    screen::present();
  } else {
    // Plain output on the terminal, whose cursor is at the start of an empty
    // line: the line there, the cursor back at its start.
    write_plain(lister_, concat({"\r", text, "\x1b[K\r"}));
    lister_.out->flush();
  }
  shown_ = true;
}

void ReadProgress::erase() {
  if (!shown_) return;
  shown_ = false;
  if (row_ >= 0) {
    screen::VideoBuffer& video = screen::video();
    follow_terminal(lister_);
    row_ = lister_.display.cur_row;
    for (int col = 0; col < video.cols() && col < static_cast<int>(saved_.size()); ++col) {
      video.set(row_, col, saved_[static_cast<size_t>(col)]);
    }
    row_ = -1;
    screen::present();
  } else {
    write_plain(lister_, "\r\x1b[K");
    lister_.out->flush();
  }
}

}  // namespace tarn
