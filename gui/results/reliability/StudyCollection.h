// A study's folder collected (CollectStudy) on a thread of its own, so that
// a window reading thousands of samples back keeps answering and its Cancel
// is heard between two samples.  Plain C++: the window turns `news` into an
// event of its own thread and reads the state there.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ReliabilityStudy.h"

namespace ramvex {

// How a collection ended: the results, or stopped, or why it failed.
struct TCollectionOutcome {
  std::optional<TStudyResults> Results;
  bool Stopped = false;
  std::string Error;  // the reason, when neither
};

class TStudyCollection {
 public:
  // Starts collecting `folder` at once.  `news` is called on the
  // collecting thread when the samples read or the end are new and the
  // last news has been taken (Poll): however fast the samples are read,
  // one call waits at a time.  It must only hand the news on.
  TStudyCollection(std::filesystem::path folder, std::function<void()> news);
  // Stops the collecting and waits for its thread: nothing of it runs on
  // after, and `news` is not called again.  Waits at most one sample.
  ~TStudyCollection();
  TStudyCollection(const TStudyCollection&) = delete;
  TStudyCollection& operator=(const TStudyCollection&) = delete;

  struct TState {
    int Read = 0, Samples = 0;  // Samples is 0 until the study's file is read
    bool Ended = false;
  };
  // The state now; takes the news, so the next change is told again.
  TState Poll();
  // Ends the collecting before the next sample (an EStudyStopped outcome,
  // unless it had ended already).
  void Stop() { stop_ = true; }
  // Once Poll has said Ended: how it ended (the results moved out).
  TCollectionOutcome TakeOutcome();

 private:
  void Run(const std::filesystem::path& folder);
  void Tell();

  std::function<void()> news_;
  std::atomic<bool> stop_{false}, pending_{false}, ended_{false};
  std::atomic<int> read_{0}, samples_{0};
  std::mutex lock_;
  TCollectionOutcome outcome_;
  // Last, so that it starts once every other member is made.
  std::thread thread_;
};

}  // namespace ramvex
