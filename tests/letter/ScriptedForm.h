#pragma once
// A main window as the letter pass sees it, for tests: fields set by the
// test, a save dialog that answers from a script, and a log of what the pass
// read and did, written into the same log as the word processor's calls when
// the test hands it one.

#include "CoverLetter.h"
#include "RecordingWord.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <ostream>

// Texts in test failures, readable.
inline void PrintTo(const QString& text, std::ostream* out) { *out << testsupport::Quoted(text).toStdString(); }
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{';
  for (const QString& text : texts) *out << ' ' << testsupport::Quoted(text).toStdString();
  *out << " }";
}

namespace lettertest {

using testsupport::Quoted;

// Each field has an initializer, so that a case names only the fields it sets.
struct Fields {
  QString name{}, address{}, telephone{};
  QString employerName{}, businessName{}, businessAddress{}, businessTelephone{};
  QDate date{2026, 3, 14};
  QString memo{};
  bool word = true;
  bool pdf = true;
  bool newWord = true;
};

// A save dialog that answers each Execute with the next scripted path, or
// cancels for std::nullopt.
class ScriptedDialog : public letter::SaveDialog {
 public:
  std::vector<QString>* log = nullptr;
  std::deque<std::optional<QString>> answers;

  QString DefaultExt() const override { return Read(QStringLiteral("DefaultExt"), defaultExt_); }
  void SetDefaultExt(const QString& extension) override {
    Write(QStringLiteral("DefaultExt"), extension);
    defaultExt_ = extension;
  }
  QString FileName() const override { return Read(QStringLiteral("FileName"), fileName_); }
  void SetFileName(const QString& fileName) override {
    Write(QStringLiteral("FileName"), fileName);
    fileName_ = fileName;
  }
  QString Filter() const override { return Read(QStringLiteral("Filter"), filter_); }
  void SetFilter(const QString& filter) override {
    Write(QStringLiteral("Filter"), filter);
    filter_ = filter;
  }
  bool Execute() override {
    offered.push_back(defaultExt_);
    if (answers.empty()) {
      ADD_FAILURE() << "a save dialog was opened that the test did not expect";
      Log(QStringLiteral("SaveDialog.Execute() -> false"));
      return false;
    }
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    Log(QStringLiteral("SaveDialog.Execute() -> ") +
        (answer ? QStringLiteral("true") : QStringLiteral("false")));
    if (answer) fileName_ = *answer;
    return answer.has_value();
  }

  // The DefaultExt of each dialog run, in order.
  std::vector<QString> offered;

 private:
  void Log(const QString& line) const {
    if (log) log->push_back(line);
  }
  QString Read(const QString& property, const QString& value) const {
    Log(QStringLiteral("SaveDialog.") + property + QStringLiteral(" -> ") + Quoted(value));
    return value;
  }
  void Write(const QString& property, const QString& value) const {
    Log(QStringLiteral("SaveDialog.") + property + QStringLiteral(" = ") + Quoted(value));
  }

  QString defaultExt_ = QStringLiteral("docx");  // as the window's dialog starts
  QString fileName_;
  QString filter_;
};

class ScriptedForm : public letter::CoverLetterForm, letter::MessageBox {
 public:
  ScriptedForm(wordauto::TWordApplication& word, std::vector<QString>* log)
      : word_(word), log_(log) {
    dialog.log = log;
  }

  Fields fields;
  ScriptedDialog dialog;
  bool donePageShown = false;
  std::vector<QString> messages;

  QString Name() const override { return Read(QStringLiteral("Name"), fields.name); }
  QString Address() const override { return Read(QStringLiteral("Address"), fields.address); }
  QString Telephone() const override { return Read(QStringLiteral("Telephone"), fields.telephone); }
  QString EmployerName() const override {
    return Read(QStringLiteral("EmployerName"), fields.employerName);
  }
  QString BusinessName() const override {
    return Read(QStringLiteral("BusinessName"), fields.businessName);
  }
  QString BusinessAddress() const override {
    return Read(QStringLiteral("BusinessAddress"), fields.businessAddress);
  }
  QString BusinessTelephone() const override {
    return Read(QStringLiteral("BusinessTelephone"), fields.businessTelephone);
  }
  QDate Date() const override {
    Log(QStringLiteral("form.Date -> ") + fields.date.toString(Qt::ISODate));
    return fields.date;
  }
  QString MemoText() const override { return Read(QStringLiteral("MemoText"), fields.memo); }
  bool WordChecked() const override { return Flag(QStringLiteral("WordChecked"), fields.word); }
  bool PdfChecked() const override { return Flag(QStringLiteral("PdfChecked"), fields.pdf); }
  bool NewWord() const override { return Flag(QStringLiteral("NewWord"), fields.newWord); }
  wordauto::TWordApplication& WordApplication() override { return word_; }
  // What a new instance does: by default it can't be started.
  std::function<bool()> startNewInstance;
  bool StartNewWordInstance() override {
    const bool started = startNewInstance && startNewInstance();
    Log(QStringLiteral("form.StartNewWordInstance() -> ") + (started ? QStringLiteral("true") : QStringLiteral("false")));
    return started;
  }
  letter::SaveDialog& SaveDialog() override { return dialog; }
  letter::MessageBox& Messages() override { return *this; }
  void ShowDonePage() override {
    Log(QStringLiteral("form.ShowDonePage()"));
    donePageShown = true;
  }
  void Show(const QString& text) override {
    Log(QStringLiteral("message: ") + text);
    messages.push_back(text);
  }

 private:
  void Log(const QString& line) const {
    if (log_) log_->push_back(line);
  }
  QString Read(const QString& field, const QString& value) const {
    Log(QStringLiteral("form.") + field + QStringLiteral(" -> ") + Quoted(value));
    return value;
  }
  bool Flag(const QString& field, bool value) const {
    Log(QStringLiteral("form.") + field + QStringLiteral(" -> ") +
        (value ? QStringLiteral("true") : QStringLiteral("false")));
    return value;
  }

  wordauto::TWordApplication& word_;
  std::vector<QString>* log_;
};

}  // namespace lettertest
