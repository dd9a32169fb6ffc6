// What a benchmark reads about another process from /proc: its CPU time and its resident
// memory, and the wait until a program and its server have settled; and the median of a
// benchmark's runs.
#pragma once

#include <dirent.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace bench_support {

// CPU time of all threads of `pid`, in ns, from the kernel's per-task run time.
inline double CpuNanoseconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* directory = opendir(tasks.c_str());
  if (directory == nullptr) throw std::runtime_error("no " + tasks);
  double total = 0;
  while (const dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
    double run_time = 0;
    schedstat >> run_time;
    total += run_time;
  }
  closedir(directory);
  return total;
}

// The CPU time of a program and of the server it shows its window through (the X server, the
// compositor), in ns.
struct CpuUse {
  double program;
  double server;
};

// Settled: `polls` polls `interval` apart in a row without any CPU used, within `patience`.
struct Quiet {
  std::chrono::milliseconds interval;
  int polls;
  std::chrono::milliseconds patience;
};

// Waits until neither `program` nor `server` has run for `quiet`; their CPU time then. Throws
// std::runtime_error if they do not settle in time.
inline CpuUse AwaitIdle(pid_t program, pid_t server, const Quiet& quiet) {
  const auto deadline = std::chrono::steady_clock::now() + quiet.patience;
  CpuUse last{CpuNanoseconds(program), CpuNanoseconds(server)};
  for (int polls = 0; polls < quiet.polls;) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("the program does not settle");
    }
    std::this_thread::sleep_for(quiet.interval);
    const CpuUse now{CpuNanoseconds(program), CpuNanoseconds(server)};
    polls = now.program == last.program && now.server == last.server ? polls + 1 : 0;
    last = now;
  }
  return last;
}

inline double ResidentMebibytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stod(line.substr(6)) / 1024;
  }
  throw std::runtime_error("no VmRSS");
}

inline double Median(std::vector<double> values) {
  if (values.empty()) throw std::logic_error("no values");
  std::ranges::sort(values);
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace bench_support
