#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/document/edit_step.h"

namespace tarnwick {

// The steps that undo and redo walk: the steps before the current position have been applied,
// the ones after it have been undone. A new step drops the undone ones. The history keeps as
// many steps as its byte budget holds, dropping the oldest first; it never counts steps. The
// newest step is always kept, however large.
//
// A step is packed once a newer one comes, on a thread of its own while the editor goes on (on
// this one when no thread can be had): a large edit's step costs the next edit nothing. Until it
// is packed it counts at its open size, and the oldest steps go for the budget only once it is
// packed, so that the history keeps as many steps as when steps were packed at once.
class EditHistory {
 public:
  // Names a step for joining; 0 is none.
  using StepId = std::uint64_t;
  static constexpr StepId NoStep = 0;
  static constexpr std::size_t DefaultBudget = std::size_t{256} << 20;

  explicit EditHistory(std::size_t budgetBytes = DefaultBudget) : budget_(budgetBytes) {}
  ~EditHistory();
  EditHistory(const EditHistory&) = delete;
  EditHistory& operator=(const EditHistory&) = delete;

  std::size_t Count() const { return steps_.size(); }
  // The steps applied, 0..Count(): the step that undo takes back is Step(Current() - 1).
  std::size_t Current() const { return current_; }
  const EditStep& Step(std::size_t index) const { return steps_[index].Step; }
  // Names step `index` for as long as it is kept, and no other step ever, even after a Clear:
  // a view that remembers the ids it shows finds what changed without walking the history.
  StepId IdAt(std::size_t index) const { return steps_[index].Id; }
  // The stroke step `index` belongs to, named by the id of the stroke's first step. The steps
  // of one drag of a tool that paints as it moves are a stroke, one step a block; a step made
  // alone is a stroke of its own.
  StepId StrokeAt(std::size_t index) const { return steps_[index].Stroke; }
  bool CanUndo() const { return current_ > 0; }
  bool CanRedo() const { return current_ < steps_.size(); }
  // The position counted from the first step since the last Clear, dropped steps included, so
  // that a remembered position stays meaningful while old steps go.
  std::uint64_t Position() const { return dropped_ + current_; }
  // The oldest position still reachable.
  std::uint64_t OldestPosition() const { return dropped_; }

  std::size_t KeptBytes() const { return keptBytes_; }
  std::size_t Budget() const { return budget_; }
  void SetBudget(std::size_t budgetBytes);

  // Whether Record with `joinStep` would join it: it is the newest step and the current one.
  bool Joins(StepId joinStep) const;
  // Records changes (not empty) as a new step after the current position, or as part of
  // `joinStep` when it Joins. A new step continues `stroke` when the step before it belongs to
  // that stroke, and begins a stroke of its own otherwise. Answers the step's id. `sorted`: the
  // changes are in slot order.
  StepId Record(std::string name, std::vector<CellChange> changes, StepId joinStep = NoStep, StepId stroke = NoStep,
                bool sorted = false);
  // The memory of the open changes of the step packed last, emptied, for the next edit's records:
  // a large edit after a large edit finds its room already there. Empty when there is none.
  std::vector<CellChange> TakeSpareChanges() { return std::exchange(spare_, {}); }

  // Moves one step back (CanUndo) or forward (CanRedo) and answers the step to take back or to
  // apply again.
  const EditStep& StepBack();
  const EditStep& StepForward();

  void Clear();

  // Waits for the step being packed, if any, and keeps it packed: for measuring what steps keep.
  void FinishPacking();
  // Waits until the step being packed is, leaving its packed form for the next step, undo or
  // redo to take: for tests of what they do then.
  void WaitUntilPacked() const {
    if (packing_) packing_->Packed.wait();
  }

 private:
  struct Entry {
    StepId Id;
    StepId Stroke;
    EditStep Step;
  };

  // A step being packed beside this thread. The thread only reads the step; the step takes the
  // packed form here, so nothing else ever touches it there.
  struct Packing {
    StepId Id;
    std::future<std::string> Packed;
  };

  void Trim();
  // Starts packing the newest step.
  void PackNewest();
  // Takes the packed form when it is ready, or (`wait`) once it is. It trims nothing: undo and
  // redo take it on their way, and the steps they were asked for must stay where they were.
  void TakePacked(bool wait);

  // Steps are never moved: the packing thread holds a step of the deque while others come and go
  // at its ends.
  std::deque<Entry> steps_;
  std::size_t current_ = 0;
  std::uint64_t dropped_ = 0;
  std::size_t keptBytes_ = 0;
  std::size_t budget_;
  StepId lastId_ = NoStep;
  std::vector<CellChange> spare_;
  // Last, so that it ends before the steps go.
  std::optional<Packing> packing_;
};

}  // namespace tarnwick
