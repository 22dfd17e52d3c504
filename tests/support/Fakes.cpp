#include "Fakes.h"

#include "Printers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <utility>

namespace testsupport {

Answer::Answer(const QString& path, std::function<void()> whileOpen) : path(path), whileOpen(std::move(whileOpen)) {}
Answer::Answer(std::optional<QString> path, std::function<void()> whileOpen)
    : path(std::move(path)), whileOpen(std::move(whileOpen)) {}
Answer::Answer(std::nullopt_t, std::function<void()> whileOpen) : whileOpen(std::move(whileOpen)) {}

Answer Answer::SuggestedNameIn(const QString& folder, std::function<void()> whileOpen) {
  Answer answer(folder, std::move(whileOpen));
  answer.suggestedName = true;
  return answer;
}

QString ScriptedSaveDialog::DefaultExt() const { return Read(QStringLiteral("DefaultExt"), defaultExt_); }

void ScriptedSaveDialog::SetDefaultExt(const QString& extension) {
  if (notePointer) pointerWhileSetUp.push_back(notePointer());
  Write(QStringLiteral("DefaultExt"), extension);
  defaultExt_ = extension;
}

QString ScriptedSaveDialog::FileName() const { return Read(QStringLiteral("FileName"), fileName_); }

void ScriptedSaveDialog::SetFileName(const QString& fileName) {
  Write(QStringLiteral("FileName"), fileName);
  fileName_ = fileName;
}

QString ScriptedSaveDialog::Filter() const { return Read(QStringLiteral("Filter"), filter_); }

void ScriptedSaveDialog::SetFilter(const QString& filter) {
  Write(QStringLiteral("Filter"), filter);
  filter_ = filter;
}

bool ScriptedSaveDialog::Execute() {
  offered.push_back(defaultExt_);
  suggested.push_back(fileName_);
  if (notePointer) pointerWhileOpen.push_back(notePointer());
  if (answers.empty() && !otherwise) {
    ADD_FAILURE() << "a save dialog was opened that the test did not expect";
    Log(QStringLiteral("SaveDialog.Execute() -> false"));
    return false;
  }
  Answer answer = answers.empty() ? *otherwise : std::move(answers.front());
  if (!answers.empty()) answers.pop_front();
  if (answer.whileOpen) answer.whileOpen();
  Log(QStringLiteral("SaveDialog.Execute() -> ") + (answer.path ? QStringLiteral("true") : QStringLiteral("false")));
  if (answer.path) fileName_ = answer.suggestedName ? *answer.path + u'/' + fileName_ : *answer.path;
  return answer.path.has_value();
}

void ScriptedSaveDialog::Log(const QString& line) const {
  if (log) log->push_back(line);
}

QString ScriptedSaveDialog::Read(const QString& property, const QString& value) const {
  Log(QStringLiteral("SaveDialog.") + property + QStringLiteral(" -> ") + Quoted(value));
  return value;
}

void ScriptedSaveDialog::Write(const QString& property, const QString& value) const {
  Log(QStringLiteral("SaveDialog.") + property + QStringLiteral(" = ") + Quoted(value));
}

bool RecordedMessages::Ask(const QString& text, const QString& yes, const QString& no) {
  asked.push_back(QStringLiteral("%1 [%2|%3]").arg(text, yes, no));
  if (log) log->push_back(QStringLiteral("question: ") + text);
  if (answers.empty()) return false;
  const bool answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

void RecordedMessages::Show(const QString& text) {
  if (log) log->push_back(QStringLiteral("message: ") + text);
  if (notePointer) pointer.push_back(notePointer());
  if (printed) {
    std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
  }
  shown.push_back(text);
}

}  // namespace testsupport
