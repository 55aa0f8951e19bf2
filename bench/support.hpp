// What the benchmarks share: pseudo-terminals of 80x25 with the game or a program on the slave
// side, a reader for the master side, CPU time of a child from /proc, and small statistics.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"

namespace bench {

using Steady = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

struct Pty {
    int master = -1;
    int slave = -1;
};

// A new pty pair sized 80x25. With `raw_input` the slave's input side is put into the mode the
// game sets itself (no canonical editing, no echo, no signals, CR kept), so that bytes typed
// ahead before the program starts reach it unchanged. Output processing stays at its default.
Pty open_pty(bool raw_input);
void close_pty(Pty& pty);

// The terminal a child is told it runs on (TERM, and COLORTERM unless empty; never inside tmux
// or GNU screen): an xterm-class one in 16 colours unless a benchmark says otherwise.
struct TerminalKind {
    std::string term = "xterm-256color";
    std::string colorterm = {};
};

// Forks a child that takes the slave as its controlling terminal and exits with what `body`
// returns for the slave's descriptor. The parent keeps only the master.
pid_t spawn_child(Pty& pty, const std::function<int(int slave)>& body);
// Forks a child that takes the slave as its controlling terminal and runs `game` on it through
// run_on_terminal, then exits with its status. The parent keeps only the master.
pid_t spawn_game(Pty& pty, const std::function<void(console::Console&)>& game);
// Forks and execs `path` with the slave as stdin, stdout and stderr and as controlling terminal.
pid_t spawn_program(Pty& pty, const std::string& path, const TerminalKind& kind = {});
// A child that holds the slave open and blocks reading it: the kernel's own line discipline
// does all echoing.
pid_t spawn_reader(Pty& pty);

// Reads the master side, keeping everything it has seen since the last take().
class Reader {
  public:
    explicit Reader(int fd) : fd_(fd) {}

    // Reads whatever arrives within `timeout`; false on end of file (the slave side closed).
    bool read_some(Millis timeout);
    // Reads until `needle` occurs in what was seen, or the deadline passes.
    bool wait_for(std::string_view needle, Steady::time_point deadline);
    bool wait_for(std::string_view needle, Millis timeout) {
        return wait_for(needle, Steady::now() + timeout);
    }
    // Reads until at least `count` bytes were seen, or the deadline passes.
    bool wait_for_bytes(std::size_t count, Steady::time_point deadline);
    // Reads until nothing arrives for `idle` (or end of file).
    void settle(Millis idle);
    // Returns what was seen and forgets it.
    std::string take();
    const std::string& seen() const { return seen_; }
    std::uint64_t total() const { return total_; }
    bool eof() const { return eof_; }

  private:
    int fd_;
    std::string seen_;
    std::uint64_t total_ = 0;
    bool eof_ = false;
};

// Writes all of `bytes` to fd.
void write_all(int fd, std::string_view bytes);

// CPU time the process has used, all threads: the sum of /proc/PID/task/*/schedstat (ns), and
// utime+stime of /proc/PID/stat (clock ticks, as a cross-check of coarser resolution).
struct CpuTime {
    std::int64_t sched_ns = 0;
    std::int64_t stat_ticks = 0;
};
CpuTime cpu_time(pid_t pid);
long clock_ticks_per_second();

// Peak resident set of the current program image of `pid` from /proc/PID/status (kB).
std::optional<long> vm_hwm_kb(pid_t pid);

struct Exit {
    int status = -1;  // exit status, or -signal
    long maxrss_kb = 0;
    double cpu_seconds = 0;
};
// Waits for the child to end; kills it after `timeout` and returns nullopt then.
std::optional<Exit> wait_exit(pid_t pid, Millis timeout);

// Sorted copy helpers on microseconds or seconds, whatever the caller uses.
double percentile(std::vector<double> values, double p);
double min_of(const std::vector<double>& values);
double max_of(const std::vector<double>& values);
double mean_of(const std::vector<double>& values);

// Bytes shown for a reader: escapes as \e, other control bytes as \xNN, text as it is.
std::string visible(std::string_view bytes);

double micros_between(Steady::time_point from, Steady::time_point to);
double seconds_between(Steady::time_point from, Steady::time_point to);

// One line naming the machine: processors and CPU model.
std::string machine();

// Prints a figure line in the one format every benchmark uses, so run.sh's output reads as a
// table: "<name>: <value> <unit>   (target: <target>) [ok|MISS|info]".
void figure(std::string_view name, double value, std::string_view unit,
            std::string_view target = {}, std::optional<bool> met = std::nullopt);

}  // namespace bench
