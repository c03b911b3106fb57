// Runs the timed sequences: starts them (first step at once), resumes those whose wait is over in the
// frame's sequence phase, and ends them when their owner is deactivated or destroyed. A frame is destroyed
// only while suspended, always before its owning component goes. Owned by the engine, which hands it the Time
// that the waits are measured against.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/time/Sequence.h"

namespace sky {

class Component;
class Time;

struct SequenceTask {
  uint64_t id = 0;
  SequenceScheduler* scheduler = nullptr;
  Component* owner = nullptr;  // null: an engine-level sequence
  Ref<Component> ownerRef;
  Sequence::Handle root;
  std::coroutine_handle<> leaf;  // the innermost suspended frame
  SequenceWait wait;
  bool running = false;
  bool cancelled = false;
  bool finished = false;
};

class SequenceScheduler {
 public:
  explicit SequenceScheduler(const Time& time) : time_(time) {}
  ~SequenceScheduler();

  SequenceHandle Start(Component* owner, Sequence sequence);
  void Stop(uint64_t id);
  bool Running(uint64_t id) const;
  void StopOwnedBy(Component* owner);
  void StopAll();
  // The frame's sequence phase: resumes every sequence (started before the phase) whose wait is over.
  void ResumeDue();
  size_t Count() const;

  const Time& GetTime() const { return time_; }

 private:
  void Resume(SequenceTask& task);
  void Finish(SequenceTask& task);
  bool Due(const SequenceTask& task) const;
  void Compact();

  const Time& time_;
  std::vector<std::unique_ptr<SequenceTask>> tasks_;
  uint64_t nextId_ = 1;
  int depth_ = 0;
};

}  // namespace sky
