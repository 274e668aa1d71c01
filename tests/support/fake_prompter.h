#pragma once

#include <deque>
#include <vector>

#include <QString>
#include <QStringList>

#include "ui/common/prompter.h"

namespace tarnwick::testing {

// Answers the editor's questions from queues and remembers what it was shown. An empty queue
// answers as closing the box or dialog would: Cancel, No, no file, no folder.
class FakePrompter : public Prompter {
 public:
  PromptAnswer AskYesNoCancel(const QString& text) override {
    questions.push_back(text);
    return Take(answers, PromptAnswer::Cancel);
  }
  bool AskYesNo(const QString& text) override {
    yesNoQuestions.push_back(text);
    return Take(yesNoAnswers, false);
  }
  void Notice(const QString& text) override { notices.push_back(text); }
  void Warning(const QString& text) override { warnings.push_back(text); }
  void Tell(const QString& text) override { told.push_back(text); }
  QStringList ChooseOpenFiles(FileKind kind) override {
    ++openDialogs;
    fileKinds.push_back(kind);
    return Take(openChoices, QStringList());
  }
  QString ChooseFolder(const QString& caption) override {
    folderCaptions.push_back(caption);
    return Take(folderChoices, QString());
  }
  QString PickSaveFile(FileKind kind, const QString& suggested) override {
    ++saveDialogs;
    fileKinds.push_back(kind);
    saveSuggestions.push_back(suggested);
    return Take(saveChoices, QString());
  }

  std::deque<PromptAnswer> answers;
  std::deque<QStringList> openChoices;
  std::deque<QString> saveChoices;
  std::deque<bool> yesNoAnswers;  // an empty queue answers No
  std::deque<QString> folderChoices;

  std::vector<QString> questions;
  std::vector<QString> notices;
  std::vector<QString> warnings;
  std::vector<QString> told;  // in the status bar
  std::vector<FileKind> fileKinds;  // of every file dialog, in order
  std::vector<QString> yesNoQuestions;
  std::vector<QString> saveSuggestions;  // of every save dialog, in order
  std::vector<QString> folderCaptions;
  int openDialogs = 0;
  int saveDialogs = 0;

 private:
  template <typename T>
  static T Take(std::deque<T>& queue, T fallback) {
    if (queue.empty()) return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
  }
};

}  // namespace tarnwick::testing
