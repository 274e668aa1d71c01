#include "core/document/edit_history.h"

namespace tarnwick {

void EditHistory::SetBudget(std::size_t budgetBytes) {
  budget_ = budgetBytes;
  Trim();
}

bool EditHistory::Joins(StepId joinStep) const {
  return joinStep != NoStep && current_ == steps_.size() && !steps_.empty() && steps_.back().Id == joinStep;
}

EditHistory::StepId EditHistory::Record(std::string name, std::vector<CellChange> changes, StepId joinStep,
                                        StepId stroke) {
  if (Joins(joinStep)) {
    EditStep& step = steps_.back().Step;
    keptBytes_ -= step.Bytes();
    step.Join(changes);
    keptBytes_ += step.Bytes();
    Trim();
    return joinStep;
  }
  while (steps_.size() > current_) {
    keptBytes_ -= steps_.back().Step.Bytes();
    steps_.pop_back();
  }
  // The step below can no longer be joined: it is packed now, once.
  if (!steps_.empty()) {
    EditStep& below = steps_.back().Step;
    keptBytes_ -= below.Bytes();
    below.Pack();
    keptBytes_ += below.Bytes();
  }
  const StepId id = ++lastId_;
  const bool continues = stroke != NoStep && !steps_.empty() && steps_.back().Stroke == stroke;
  steps_.push_back(Entry{id, continues ? stroke : id, EditStep(std::move(name), std::move(changes))});
  keptBytes_ += steps_.back().Step.Bytes();
  ++current_;
  Trim();
  return lastId_;
}

const EditStep& EditHistory::StepBack() {
  --current_;
  return steps_[current_].Step;
}

const EditStep& EditHistory::StepForward() { return steps_[current_++].Step; }

void EditHistory::Clear() {
  steps_.clear();
  current_ = 0;
  dropped_ = 0;
  keptBytes_ = 0;
}

void EditHistory::Trim() {
  // The newest step stays even alone above the budget: its edit can still be undone.
  while (keptBytes_ > budget_ && steps_.size() > 1 && current_ > 0) {
    keptBytes_ -= steps_.front().Step.Bytes();
    steps_.pop_front();
    --current_;
    ++dropped_;
  }
}

}  // namespace tarnwick
