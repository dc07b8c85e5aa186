#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// The helper threads of the search scan. They only read finished blocks of the store and write
// into the job that the scanning thread hands them; the job stays the scanning thread's, which
// merges what they found. The threads are made when a scan first needs them and then wait for
// the next job for the rest of the run.

constexpr int kScanThreadBound = 16;  // threads of one scan, the scanning thread included

// One scan's work as the helpers see it: work(helper) runs on each helper that joins and
// returns when nothing is left or the job was cancelled.
struct ScanTeamJob {
  void (*work)(ScanTeamJob *job, int helper) = nullptr;
  std::atomic<bool> cancelled{false};
};

// The threads a scan may use on this machine: its cores, at most the bound, at least 1.
int scanThreadCount();

class ScanTeam {
 public:
  // The team of the program (never destroyed: its threads may outlive every other object).
  static ScanTeam &instance();
  // Lets up to helpers threads join the job (made on first need). The job must stay valid
  // until finish has returned.
  void start(ScanTeamJob *job, int helpers);
  // No further helper joins; returns once every helper that joined has left the job.
  void finish(ScanTeamJob *job);
  // Makes the threads for up to helpers helpers now, so that the first scan does not wait for
  // them.
  void ready(int helpers);
  // Threads made so far.
  int threadCount();

 private:
  ScanTeam() = default;
  void helperMain(int index);
  void makeThreads(int helpers);  // with the mutex held

  std::mutex mutex_;
  std::condition_variable wake_, left_;
  ScanTeamJob *job_ = nullptr;
  uint64_t generation_ = 0;
  int wanted_ = 0;  // helpers that may still join the current job
  int inside_ = 0;  // helpers inside a job
  int threads_ = 0;
};
