#include "core/document/edit_history.h"

#include <chrono>
#include <exception>
#include <system_error>

namespace tarnwick {

EditHistory::~EditHistory() {
  if (packing_) packing_->Packed.wait();
}

void EditHistory::SetBudget(std::size_t budgetBytes) {
  budget_ = budgetBytes;
  TakePacked(true);
  Trim();
}

bool EditHistory::Joins(StepId joinStep) const {
  return joinStep != NoStep && current_ == steps_.size() && !steps_.empty() && steps_.back().Id == joinStep;
}

EditHistory::StepId EditHistory::Record(std::string name, std::vector<CellChange> changes, StepId joinStep,
                                        StepId stroke, bool sorted) {
  if (Joins(joinStep)) {
    TakePacked(false);
    EditStep& step = steps_.back().Step;
    keptBytes_ -= step.Bytes();
    step.Join(changes);
    keptBytes_ += step.Bytes();
    Trim();
    return joinStep;
  }
  // The step packed last may be among those dropped below.
  TakePacked(true);
  while (steps_.size() > current_) {
    keptBytes_ -= steps_.back().Step.Bytes();
    steps_.pop_back();
  }
  Trim();
  const bool continues = stroke != NoStep && !steps_.empty() && steps_.back().Stroke == stroke;
  // The step below can no longer be joined: it is packed now, once.
  if (!steps_.empty() && !steps_.back().Step.Packed()) PackNewest();
  const StepId id = ++lastId_;
  steps_.push_back(Entry{id, continues ? stroke : id, EditStep(std::move(name), std::move(changes), sorted)});
  keptBytes_ += steps_.back().Step.Bytes();
  ++current_;
  Trim();
  return lastId_;
}

const EditStep& EditHistory::StepBack() {
  TakePacked(false);
  --current_;
  return steps_[current_].Step;
}

const EditStep& EditHistory::StepForward() {
  TakePacked(false);
  return steps_[current_++].Step;
}

void EditHistory::Clear() {
  TakePacked(true);
  steps_.clear();
  current_ = 0;
  dropped_ = 0;
  keptBytes_ = 0;
}

void EditHistory::FinishPacking() {
  TakePacked(true);
  Trim();
}

void EditHistory::PackNewest() {
  Entry& newest = steps_.back();
  const EditStep* step = &newest.Step;
  try {
    packing_ = Packing{newest.Id, std::async(std::launch::async, [step] { return step->PackedForm(); })};
  } catch (const std::system_error&) {
    keptBytes_ -= newest.Step.Bytes();
    newest.Step.Pack();
    keptBytes_ += newest.Step.Bytes();
  }
}

void EditHistory::TakePacked(bool wait) {
  if (!packing_) return;
  if (!wait && packing_->Packed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  Packing done = std::move(*packing_);
  packing_.reset();
  std::string packed;
  try {
    packed = done.Packed.get();
  } catch (const std::exception&) {
    return;  // no memory to pack it in: the step stays open, whole, only larger
  }
  const StepId id = done.Id;
  // Just below the newest, unless steps came since.
  for (auto entry = steps_.rbegin(); entry != steps_.rend(); ++entry) {
    if (entry->Id != id) continue;
    keptBytes_ -= entry->Step.Bytes();
    spare_ = entry->Step.TakePacked(std::move(packed));
    keptBytes_ += entry->Step.Bytes();
    break;
  }
}

void EditHistory::Trim() {
  // Until the step being packed is, its open size would drop steps that its packed one leaves room for.
  if (packing_) return;
  // The newest step stays even alone above the budget: its edit can still be undone.
  while (keptBytes_ > budget_ && steps_.size() > 1 && current_ > 0) {
    keptBytes_ -= steps_.front().Step.Bytes();
    steps_.pop_front();
    --current_;
    ++dropped_;
  }
}

}  // namespace tarnwick
