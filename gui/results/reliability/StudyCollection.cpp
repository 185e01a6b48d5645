#include "StudyCollection.h"

#include <exception>
#include <utility>

namespace ramvex {

TStudyCollection::TStudyCollection(std::filesystem::path folder, std::function<void()> news)
    : news_(std::move(news)), thread_([this, folder = std::move(folder)] { Run(folder); }) {}

TStudyCollection::~TStudyCollection() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void TStudyCollection::Run(const std::filesystem::path& folder) {
  TCollectionOutcome outcome;
  try {
    outcome.Results = CollectStudy(folder, [this] { return stop_.load(); },
                                   [this](int read, int samples) {
                                     samples_ = samples;
                                     read_ = read;
                                     Tell();
                                   });
  } catch (const EStudyStopped&) {
    outcome.Stopped = true;
  } catch (const std::exception& e) {
    outcome.Error = e.what();
  } catch (...) {
    // Nothing may leave the thread: it would end the program.
    outcome.Error = "an unknown error";
  }
  {
    const std::lock_guard hold(lock_);
    outcome_ = std::move(outcome);
  }
  ended_ = true;
  Tell();
}

void TStudyCollection::Tell() {
  if (!pending_.exchange(true) && news_) news_();
}

TStudyCollection::TState TStudyCollection::Poll() {
  // Taken before the state is read: a change after the read is told again.
  pending_ = false;
  TState s;
  s.Ended = ended_;
  s.Read = read_;
  s.Samples = samples_;
  return s;
}

TCollectionOutcome TStudyCollection::TakeOutcome() {
  if (thread_.joinable()) thread_.join();
  const std::lock_guard hold(lock_);
  return std::move(outcome_);
}

}  // namespace ramvex
