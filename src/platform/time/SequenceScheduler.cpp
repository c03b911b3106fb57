/*
 * Runs coroutines as tasks, each a chain from `root` (the sequence that was started) to `leaf`
 * (the innermost one, resumed next). Awaiting a time, a frame or a condition stores a SequenceWait
 * in the task and gives control back to Resume; ResumeDue later checks the stored waits and
 * resumes the leaves that are due. Ending a task marks it finished at once, while its record
 * leaves tasks_ only in Compact, when depth_ is 0.
 */
#include "platform/time/SequenceScheduler.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/time/Time.h"

namespace sky {

// ---- awaitables -----------------------------------------------------------------------------------------

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  // At the end of an awaited sequence control goes straight to the one awaiting it; a root has no
  // parent, so the no-op handle returns control to Resume.
  if (auto parent = h.promise().parent) return parent;
  return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::Awaiter::await_suspend(Handle parent) noexcept {
  child.promise().task = parent.promise().task;
  child.promise().parent = parent;
  if (auto* task = parent.promise().task) task->leaf = child;
  return child;  // runs the awaited sequence at once
}

void Sequence::Awaiter::await_resume() {
  if (!child) return;
  // An exception thus climbs one awaiting sequence at a time, and each may catch it; one that
  // leaves the root is logged in Resume.
  if (child.promise().error) std::rethrow_exception(child.promise().error);
}

namespace sequence_detail {
void SetWait(Sequence::Handle h, SequenceWait wait) {
  SequenceTask* task = h.promise().task;
  if (!task) return;
  // After an awaited sequence ends, leaf still names it; the parent's next wait puts leaf back on
  // the parent here.
  task->leaf = h;
  task->wait = std::move(wait);
}
double GameTimeOf(Sequence::Handle h) {
  auto* t = h.promise().task;
  return t ? t->scheduler->GetTime().GameTime() : 0;
}
double RealTimeOf(Sequence::Handle h) {
  auto* t = h.promise().task;
  return t ? t->scheduler->GetTime().RealtimeSinceStartup() : 0;
}
uint64_t FrameOf(Sequence::Handle h) {
  auto* t = h.promise().task;
  return t ? t->scheduler->GetTime().FrameCount() : 0;
}
}  // namespace sequence_detail

void Seconds::await_suspend(Sequence::Handle h) const {
  sequence_detail::SetWait(h, {SequenceWait::Kind::GameTime, sequence_detail::GameTimeOf(h) + seconds, 0, {}});
}
void RealSeconds::await_suspend(Sequence::Handle h) const {
  sequence_detail::SetWait(h, {SequenceWait::Kind::RealTime, sequence_detail::RealTimeOf(h) + seconds, 0, {}});
}
void NextFrame::await_suspend(Sequence::Handle h) const {
  // Keeps the current frame number: a wait begun in frame 7 is due from frame 8 on, even if frame
  // 7's ResumeDue is still to come.
  sequence_detail::SetWait(h, {SequenceWait::Kind::Frame, 0, sequence_detail::FrameOf(h), {}});
}
void Until::await_suspend(Sequence::Handle h) {
  sequence_detail::SetWait(h, {SequenceWait::Kind::Condition, 0, 0, std::move(predicate)});
}

bool SequenceHandle::Running() const { return scheduler && scheduler->Running(id); }
void SequenceHandle::Stop() {
  if (scheduler) scheduler->Stop(id);
}

// ---- scheduler ------------------------------------------------------------------------------------------

SequenceScheduler::~SequenceScheduler() { StopAll(); }

SequenceHandle SequenceScheduler::Start(Component* owner, Sequence sequence) {
  if (!sequence.Valid()) return {};
  auto task = std::make_unique<SequenceTask>();
  task->id = nextId_++;
  task->scheduler = this;
  task->owner = owner;
  task->ownerRef = owner;
  task->root = sequence.Release();
  // Linked and listed before the first step runs, since that step may already wait or be stopped
  // through its owner.
  task->root.promise().task = task.get();
  task->leaf = task->root;
  SequenceTask& t = *task;
  tasks_.push_back(std::move(task));
  if (owner) ++owner->sequenceCount_;
  Resume(t);  // the first step runs at once
  return {this, t.id};
}

void SequenceScheduler::Resume(SequenceTask& task) {
  task.running = true;
  ++depth_;
  auto leaf = task.leaf;
  // Cleared before the resume, not after: the step stores its next wait while it runs.
  task.wait = {};
  leaf.resume();
  --depth_;
  task.running = false;
  if (task.root.done()) {
    if (auto err = task.root.promise().error) {
      std::string where = task.owner ? task.owner->GetNode().Path() : std::string("engine");
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        Log::Error("sequence of '{}' ended by an exception: {}", where, e.what());
      } catch (...) {
        Log::Error("sequence of '{}' ended by an unknown exception", where);
      }
    }
    Finish(task);
  } else if (task.cancelled) {
    Finish(task);
  }
}

void SequenceScheduler::Finish(SequenceTask& task) {
  if (task.finished) return;
  task.finished = true;
  if (task.root) {
    auto root = std::exchange(task.root, {});
    // This also destroys a sequence the root is awaiting, since the awaiter held in the root's
    // frame owns that child.
    root.destroy();
  }
  if (task.owner) --task.owner->sequenceCount_;
}

bool SequenceScheduler::Due(const SequenceTask& t) const {
  const Time& time = time_;
  switch (t.wait.kind) {
    case SequenceWait::Kind::None: return true;
    // A wait of 0.5 s begun at game time 2.0 ends at 2.5; the slack accepts a sum of frame steps
    // that falls just short.
    case SequenceWait::Kind::GameTime: return time.GameTime() >= t.wait.until - 1e-6;
    case SequenceWait::Kind::RealTime: return time.RealtimeSinceStartup() >= t.wait.until - 1e-6;
    case SequenceWait::Kind::Frame: return time.FrameCount() > t.wait.frame;
    case SequenceWait::Kind::Condition: return !t.wait.condition || t.wait.condition();
  }
  return true;
}

void SequenceScheduler::ResumeDue() {
  const size_t n = tasks_.size();  // sequences started during this phase wait for the next one
  ++depth_;                        // no compaction while this loop walks the list
  for (size_t i = 0; i < n; ++i) {
    SequenceTask* t = tasks_[i].get();
    if (t->finished || t->cancelled || t->running) continue;
    if (t->owner && !t->ownerRef.Get()) { Finish(*t); continue; }
    bool due = false;
    try {
      due = Due(*t);
    } catch (const std::exception& e) {
      Log::Error("sequence wait condition threw: {}", e.what());
      Finish(*t);
      continue;
    }
    if (due) Resume(*t);
  }
  --depth_;
  Compact();
}

void SequenceScheduler::Stop(uint64_t id) {
  for (auto& t : tasks_) {
    if (t->id != id || t->finished) continue;
    if (t->running) t->cancelled = true;  // destroyed when its step returns
    else Finish(*t);
    break;
  }
  Compact();
}

// A cancelled sequence counts as stopped at once, though its frame lives until its step returns.
bool SequenceScheduler::Running(uint64_t id) const {
  for (auto& t : tasks_)
    if (t->id == id) return !t->finished && !t->cancelled;
  return false;
}

void SequenceScheduler::StopOwnedBy(Component* owner) {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    SequenceTask& t = *tasks_[i];
    if (t.owner != owner || t.finished) continue;
    if (t.running) t.cancelled = true;
    else Finish(t);
  }
  Compact();
}

void SequenceScheduler::StopAll() {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    SequenceTask& t = *tasks_[i];
    if (t.finished) continue;
    if (t.running) t.cancelled = true;
    else Finish(t);
  }
  Compact();
}

// Unlike Running(), this still counts a cancelled sequence until its step returns; finished
// records waiting for Compact are left out.
size_t SequenceScheduler::Count() const {
  return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](auto& t) { return !t->finished; }));
}

void SequenceScheduler::Compact() {
  // A count and not a flag, because a step may start another sequence, whose first step then runs
  // inside it.
  if (depth_ > 0) return;  // a step is running: its task record must stay put
  std::erase_if(tasks_, [](auto& t) { return t->finished; });
}

}  // namespace sky
