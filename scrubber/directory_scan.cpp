#include "scrubber/directory_scan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "dos/attribute_bits.h"
#include "dos/thread_signals.h"
#include "screen/console.h"
#include "screen/pc.h"
#include "scrubber/choice.h"
#include "scrubber/screens.h"

namespace scrubber {
namespace {

constexpr auto kStatusEvery = std::chrono::milliseconds(100);
constexpr size_t kNone = static_cast<size_t>(-1);

// What the reading threads hand to the screen's thread, under `lock`.
struct ScanShared {
  std::mutex lock;
  std::condition_variable changed;
  bool done = false;
  std::exception_ptr failure;
  std::vector<char> has_candidates;
  // With a screen to show it on: the parent and name of every directory
  // read so far, by index, so that the path of the one read last can be
  // made when the status line is due (a parent is always read before its
  // subdirectories).
  struct Named {
    size_t parent = 0;
    std::string name;
  };
  std::vector<Named> named;
  size_t last_read = kNone;

  // The DOS path of directory `index`, below the start shown as `root`.
  std::string path_of(size_t index, const std::string& root) const {
    std::vector<const std::string*> names;
    for (size_t at = index; at != 0 && at < named.size(); at = named[at].parent) {
      names.push_back(&named[at].name);
    }
    std::string path = root;
    for (size_t i = names.size(); i-- > 0;) {
      if (path.empty() || path.back() != '\\') path += '\\';
      path += *names[i];
    }
    return path;
  }
};

void read_tree(dos::Walker& walk, const dos::DirVisitor& visit, const dos::WalkOptions& options,
               ScanShared& shared) {
  std::exception_ptr failure;
  try {
    walk.read_all("*.*", dos::kAttrEveryEntry, visit, options);
  } catch (...) {
    failure = std::current_exception();  // memory ran out: the program's own thread ends it
  }
  {
    const std::lock_guard hold(shared.lock);
    shared.done = true;
    shared.failure = failure;
  }
  shared.changed.notify_all();
}

}  // namespace

std::vector<char> scan_directories(const Scrubber& state, dos::Walker& walk) {
  const bool show = state.has_terminal;
  const std::string root = walk.dos_path(0);
  ScanShared shared;
  std::atomic<bool> stop{false};
  dos::WalkOptions options;
  options.stop = &stop;
  // The scan chooses by name, type and size alone; the cleaning pass reads
  // the attributes of the files it deletes.
  options.attributes = false;
  const dos::DirVisitor visit = [&](size_t index, const dos::WalkDir& dir, const dos::OpenDir&,
                                    std::vector<dos::DirEntry>& entries, const dos::WalkPart&) {
    const bool candidate = std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
      return is_candidate(entry, state.settings);
    });
    if (!candidate && !show) return;
    const std::lock_guard hold(shared.lock);
    if (candidate) {
      if (shared.has_candidates.size() <= index) shared.has_candidates.resize(index + 1, 0);
      shared.has_candidates[index] = 1;
    }
    if (show) {
      if (shared.named.size() <= index) shared.named.resize(index + 1);
      shared.named[index] = {dir.parent, std::string(dir.name)};
      shared.last_read = index;
    }
  };

  // The reading threads take no signal: Ctrl-Break and the terminal's
  // signals stay with this thread, which answers them.
  std::thread reader;
  try {
    const dos::SignalsBlockedForNewThreads quiet;
    reader = std::thread(read_tree, std::ref(walk), std::cref(visit), std::cref(options),
                         std::ref(shared));
  } catch (const std::system_error&) {
    // No thread to be had: the read goes on in this one, the screen still.
    read_tree(walk, visit, options, shared);
  }

  size_t shown = kNone;
  std::unique_lock hold(shared.lock);
  while (!shared.done) {
    std::string path;
    if (show && shared.last_read != shown && !stop) {
      shown = shared.last_read;
      path = shared.path_of(shown, root);
    }
    hold.unlock();
    if (!path.empty()) {
      show_status(screen_text(path));
      // Console output presents at most every 1/70 s and this line came
      // right after the clearing of the status line: shown now, it stays for
      // the tenth of a second to come.
      screen::present();
    }
    // The key test takes a pending Ctrl-Break.
    if (screen::con_key_pressed() && screen::break_taken()) stop = true;
    hold.lock();
    shared.changed.wait_for(hold, kStatusEvery, [&] { return shared.done; });
  }
  hold.unlock();
  if (reader.joinable()) reader.join();
  if (shared.failure) std::rethrow_exception(shared.failure);
  return std::move(shared.has_candidates);
}

}  // namespace scrubber
