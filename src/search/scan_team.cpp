/*
 * Hands one job at a time to waiting threads and takes it back, with a single mutex guarding the
 * shared counters. start publishes the job and the number of free places; helperMain takes a
 * place, works with the mutex released and then signs off; finish withdraws the job and waits
 * until nobody is inside.
 */
#include "search/scan_team.h"

#include <new>
#include <thread>

#include "base/helper_thread.h"

namespace {

struct HelperArgs {
  ScanTeam *team;
  int index;
};

}  // namespace

int scanThreadCount() {
  unsigned cores = std::thread::hardware_concurrency();
  if (cores < 1) cores = 1;
  return cores > static_cast<unsigned>(kScanThreadBound) ? kScanThreadBound
                                                          : static_cast<int>(cores);
}

ScanTeam &ScanTeam::instance() {
  static ScanTeam *team = new ScanTeam;
  return *team;
}

int ScanTeam::threadCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return threads_;
}

void ScanTeam::makeThreads(int helpers) {
  if (helpers > kScanThreadBound - 1) helpers = kScanThreadBound - 1;
  while (threads_ < helpers) {
    // On the heap because the thread may read it after this call has returned. The thread frees it
    // once copied; if no thread started, it is freed here.
    HelperArgs *args = new (std::nothrow) HelperArgs{this, threads_};
    if (!args) break;
    // A new thread waits for the mutex, then for a job.
    if (!startHelperThread([](void *p) {
          HelperArgs a = *static_cast<HelperArgs *>(p);
          delete static_cast<HelperArgs *>(p);
          a.team->helperMain(a.index);
        }, args)) {
      delete args;
      break;
    }
    threads_++;
  }
}

void ScanTeam::ready(int helpers) {
  std::lock_guard<std::mutex> lock(mutex_);
  makeThreads(helpers);
}

void ScanTeam::start(ScanTeamJob *job, int helpers) {
  std::lock_guard<std::mutex> lock(mutex_);
  makeThreads(helpers);
  generation_++;
  job_ = job;
  wanted_ = helpers < threads_ ? helpers : threads_;
  wake_.notify_all();
}

void ScanTeam::finish(ScanTeamJob *job) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (job_ == job) {
    job_ = nullptr;
    wanted_ = 0;
  }
  left_.wait(lock, [this] { return inside_ == 0; });
}

void ScanTeam::helperMain(int index) {
  std::unique_lock<std::mutex> lock(mutex_);
  uint64_t seen = 0;
  for (;;) {
    wake_.wait(lock, [&] { return job_ && generation_ != seen && wanted_ > 0; });
    // Remembering the generation keeps a helper that finished early from joining the same job
    // twice and using up another helper's place.
    seen = generation_;
    wanted_--;
    inside_++;
    // Copied under the mutex, since finish may set job_ to null while the work is still running.
    ScanTeamJob *job = job_;
    lock.unlock();
    job->work(job, index);
    lock.lock();
    if (--inside_ == 0) left_.notify_all();
  }
}
