// A one-row progress line on the terminal while a long read of directories
// goes on (a tree, the file specs of a listing): what has been read so far
// and the directory being read. It appears only after about half a second,
// changes at most about ten times a second, only where the output is seen on
// the terminal (colour output, or plain output on the terminal), and is
// erased before anything else is written: never in redirected output.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "screen/video.h"
#include "tarn/lister.h"

namespace tarn {

// The line's text, at most `width` columns: the figures first, then as much
// of the end of the directory's path as fits ("...\share\doc\").
std::string progress_text(uint64_t dirs, uint64_t entries, std::string_view dir_path, size_t width);

class ReadProgress {
 public:
  using Clock = std::chrono::steady_clock;
  // The line first shows after half a second, then at most ten times a
  // second; DOSDELAY scales both, as it scales the programs' other delays.
  static constexpr std::chrono::milliseconds kFirstAfter{500};
  static constexpr std::chrono::milliseconds kEvery{100};

  // Starts the clock; shows nothing yet. Made by the thread that writes output.
  explicit ReadProgress(Lister& lister);
  // Erases the line if it is shown (also when a run ends during the read).
  ~ReadProgress();
  ReadProgress(const ReadProgress&) = delete;
  ReadProgress& operator=(const ReadProgress&) = delete;

  // A directory has been read with `entries` entries: from any thread. On
  // the thread that made the object this also shows the line when it is due.
  void directory_read(std::string_view dir_path, size_t entries);
  // The directory about to be read; from the thread that made the object.
  void reading(std::string_view dir_path);
  // Erases the line if it is shown; the next output may follow.
  void finish();
  // True when the line can show at all (the output is seen on a terminal).
  bool active() const { return enabled_; }

 private:
  void tick();
  void show(const std::string& text);
  void erase();

  Lister& lister_;
  const std::thread::id owner_ = std::this_thread::get_id();
  const Clock::time_point start_ = Clock::now();
  const Clock::duration first_after_;
  const Clock::duration every_;
  Clock::time_point last_shown_{};
  bool enabled_ = false;  // the output is seen on a terminal
  bool shown_ = false;
  std::atomic<uint64_t> dirs_{0};
  std::atomic<uint64_t> entries_{0};
  std::mutex path_mutex_;
  std::string path_;  // the directory read last
  // Colour output: the row under the line, restored when it is erased.
  int row_ = -1;
  std::vector<screen::Cell> saved_;
};

}  // namespace tarn
