// Whole-program generations per second of the four automata, with the
// presenter sending every frame to a terminal (a pseudo-terminal whose other
// side is read as fast as it comes) and with no terminal at all. Each run is a
// child process, since the emulated PC starts once per process.
//
//   automata_rate [seconds per run, default 2] [rounds, default 3] [program]
//
// Rates are generations per second of the child's own processor time (user
// and system, so the presenter's writes count), which a shared machine's other
// work does not dilute; the best of the rounds counts. The wall-clock rate of
// the same runs is shown beside it.
#include <poll.h>
#if __has_include(<pty.h>)
#include <pty.h>
#else
#include <util.h>  // openpty on the BSDs and macOS
#endif
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "automata/cyclic_program.h"
#include "automata/epidemic_program.h"
#include "automata/torus_program.h"
#include "screen/console.h"
#include "screen/pc.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Automaton {
  const char* name;
  // Sets up the program as its main does; returns one generation of its loop.
  std::function<std::function<void()>()> start;
};

struct Rate {
  double generations_per_second = 0;       // per second of the child's processor time
  double wall_generations_per_second = 0;  // per second of wall-clock time
  long long terminal_bytes = 0;
};

double process_seconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One build of the epidemic, set up as its main does after the dialogue.
std::function<void()> start_epidemic(automata::EpidemicBuild build) {
  auto* state = new automata::Epidemic;
  state->build = build;
  screen::con_text_mode(2, true);
  automata::epidemic_fill(*state);
  screen::con_clear();
  automata::epidemic_begin_picture(*state);
  return [state] {
    automata::epidemic_generation(*state);
    (void)screen::con_key_pressed();  // the loop's key test
  };
}

std::vector<Automaton> automata_list() {
  return {
      {"cyclic",
       [] {
         auto* state = new automata::Cyclic;
         automata::cyclic_start(*state);
         return std::function<void()>([state] { automata::cyclic_generation(*state); });
       }},
      {"torus",
       [] {
         auto* state = new automata::Torus;
         automata::torus_start(*state);
         return std::function<void()>([state] {
           automata::torus_generation(*state);
           (void)screen::con_key_pressed();  // the loop's key test
         });
       }},
      {"vallbyc", [] { return start_epidemic(automata::EpidemicBuild::ColourBlocks); }},
      {"vallby", [] { return start_epidemic(automata::EpidemicBuild::Characters); }},
  };
}

// In the child: run the automaton for `seconds`, report the rate on `out`.
[[noreturn]] void run_child(const Automaton& automaton, std::optional<int> terminal, double seconds,
                            int out) {
  screen::PcConfig config;
  config.terminal_fd = terminal;
  screen::start(screen::Presentation::FullScreen, config);
  screen::con_seed(1);
  const std::function<void()> generation = automaton.start();
  const auto start = Clock::now();
  const double cpu_start = process_seconds();
  const auto until = start + std::chrono::duration<double>(seconds);
  long long count = 0;
  while (Clock::now() < until) {
    for (int i = 0; i < 16; ++i) generation();
    count += 16;
  }
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = process_seconds() - cpu_start;
  const double rates[2] = {static_cast<double>(count) / cpu, static_cast<double>(count) / wall};
  (void)!write(out, rates, sizeof rates);
  _exit(0);
}

std::optional<Rate> measure(const Automaton& automaton, bool present, double seconds) {
  int result[2];
  if (pipe(result) != 0) return std::nullopt;
  int master = -1;
  int slave = -1;
  if (present) {
    winsize size{};
    size.ws_row = 50;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return std::nullopt;
  }
  const pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(result[0]);
    if (present) close(master);
    run_child(automaton, present ? std::optional<int>(slave) : std::nullopt, seconds, result[1]);
  }
  close(result[1]);
  if (present) close(slave);

  // Read the terminal side as fast as it comes, until the child is done.
  Rate rate;
  std::vector<char> buffer(1 << 16);
  bool done = false;
  while (!done) {
    pollfd fds[2] = {{result[0], POLLIN, 0}, {master, POLLIN, 0}};
    if (poll(fds, present ? 2 : 1, 1000) < 0) break;
    if (present && (fds[1].revents & POLLIN)) {
      const ssize_t n = read(master, buffer.data(), buffer.size());
      if (n > 0) rate.terminal_bytes += n;
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      double values[2] = {0, 0};
      if (read(result[0], values, sizeof values) == sizeof values) {
        rate.generations_per_second = values[0];
        rate.wall_generations_per_second = values[1];
      }
      done = true;
    }
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(result[0]);
  if (present) close(master);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || rate.generations_per_second <= 0) {
    return std::nullopt;
  }
  return rate;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 2.0;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  std::printf("%-8s %16s %16s %8s   %-23s %14s\n", "program", "gen/s presented", "gen/s no term",
              "cost", "(wall clock: pres/none)", "terminal KB/s");
  const std::string only = argc > 3 ? argv[3] : "";
  for (const Automaton& automaton : automata_list()) {
    if (!only.empty() && only != automaton.name) continue;
    Rate best_on;
    Rate best_off;
    for (int round = 0; round < rounds; ++round) {
      // Alternate so that a busy spell of the machine hurts both alike.
      if (auto on = measure(automaton, true, seconds)) {
        if (on->generations_per_second > best_on.generations_per_second) best_on = *on;
      }
      if (auto off = measure(automaton, false, seconds)) {
        if (off->generations_per_second > best_off.generations_per_second) best_off = *off;
      }
    }
    if (best_on.generations_per_second <= 0 || best_off.generations_per_second <= 0) {
      std::printf("%-8s failed to run\n", automaton.name);
      continue;
    }
    const double cost = 1.0 - best_on.generations_per_second / best_off.generations_per_second;
    std::printf("%-8s %16.0f %16.0f %7.1f%%   %11.0f %11.0f %14.0f\n", automaton.name,
                best_on.generations_per_second, best_off.generations_per_second, cost * 100.0,
                best_on.wall_generations_per_second, best_off.wall_generations_per_second,
                static_cast<double>(best_on.terminal_bytes) / seconds / 1024.0);
  }
  return 0;
}
