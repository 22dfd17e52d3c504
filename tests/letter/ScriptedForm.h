#pragma once
// The main window as the letter pass sees it, for tests, in its three parts:
// the form's fields set by the test (ScriptedForm), the window's services
// (ScriptedWindow: a save dialog that answers from a script, a recorded
// message box) and the instance (ScriptedInstance). Each logs what the pass
// read and did, under "form.", into the same log as the word processor's
// calls when the test hands it one.

#include "Fakes.h"
#include "Printers.h"
#include "RecordingWord.h"
#include "letter/CoverLetter.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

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
};

// Where a part writes what the pass read of it and did with it.
class PassLog {
 public:
  explicit PassLog(std::vector<QString>* log) : log_(log) {}

 protected:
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

  std::vector<QString>* log_;
};

class ScriptedForm : public letter::CoverLetterForm, PassLog {
 public:
  explicit ScriptedForm(std::vector<QString>* log) : PassLog(log) {}

  Fields fields;

  QString Name() const override { return Read(QStringLiteral("Name"), fields.name); }
  QString Address() const override { return Read(QStringLiteral("Address"), fields.address); }
  QString Telephone() const override { return Read(QStringLiteral("Telephone"), fields.telephone); }
  QString EmployerName() const override { return Read(QStringLiteral("EmployerName"), fields.employerName); }
  QString BusinessName() const override { return Read(QStringLiteral("BusinessName"), fields.businessName); }
  QString BusinessAddress() const override { return Read(QStringLiteral("BusinessAddress"), fields.businessAddress); }
  QString BusinessTelephone() const override {
    return Read(QStringLiteral("BusinessTelephone"), fields.businessTelephone);
  }
  QDate Date() const override {
    Log(QStringLiteral("form.Date -> ") + fields.date.toString(Qt::ISODate));
    return fields.date;
  }
  QString MemoText() const override { return Read(QStringLiteral("MemoText"), fields.memo); }
  bool Checked(const letter::OutputFormat& format) const override {
    switch (format.id) {
      case letter::Output::Word:
        return Flag(QStringLiteral("WordChecked"), fields.word);
      case letter::Output::Pdf:
        return Flag(QStringLiteral("PdfChecked"), fields.pdf);
    }
    ADD_FAILURE() << "a format the form has no field for";
    return false;
  }
};

class ScriptedWindow : public letter::PassWindow, PassLog {
 public:
  explicit ScriptedWindow(std::vector<QString>* log) : PassLog(log) {
    dialog.log = log;
    messages.log = log;
  }

  testsupport::ScriptedSaveDialog dialog;
  bool donePageShown = false;
  testsupport::RecordedMessages messages;

  letter::SaveDialog& SaveDialog() override { return dialog; }
  letter::MessageBox& Messages() override { return messages; }
  void ShowDonePage() override {
    Log(QStringLiteral("form.ShowDonePage()"));
    donePageShown = true;
  }
  // The last preview given, logged as
  // form.ShowPreview(pages 1, words 12, Word "/a.docx", PDF "", picture 230x298)
  // with "?" for what is unknown, "" for a format not saved and "none" for no
  // picture.
  // (The picture of a PDF saved is waited for.)
  std::optional<letter::LetterPreview> preview;
  void ShowPreview(const letter::LetterPreview& rendering) override {
    const letter::LetterPreview given = letter::Finished(rendering);
    const auto known = [](const std::optional<int>& n) { return n ? QString::number(*n) : QStringLiteral("?"); };
    const QSize size = given.firstPage.size();
    Log(QStringLiteral("form.ShowPreview(pages %1, words %2, Word %3, PDF %4, picture %5)")
            .arg(known(given.pages), known(given.words), Quoted(letter::FileIn(given.saved, letter::Output::Word)),
                 Quoted(letter::FileIn(given.saved, letter::Output::Pdf)),
                 given.firstPage.isNull() ? QStringLiteral("none")
                                          : QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    preview = given;
  }
};

class ScriptedInstance : public letter::WordProcessor, PassLog {
 public:
  ScriptedInstance(wordauto::TWordApplication& word, std::vector<QString>* log) : PassLog(log), word_(word) {}

  bool newWord = true;
  // What a new instance does: by default it can't be started.
  std::function<bool()> startNewInstance;

  bool NewWord() const override { return Flag(QStringLiteral("NewWord"), newWord); }
  wordauto::TWordApplication& Application() override { return word_; }
  bool Restart() override {
    const bool started = startNewInstance && startNewInstance();
    Log(QStringLiteral("form.StartNewWordInstance() -> ") +
        (started ? QStringLiteral("true") : QStringLiteral("false")));
    return started;
  }

 private:
  wordauto::TWordApplication& word_;
};

// The three parts of one window, logging into one log.
struct ScriptedPass {
  ScriptedPass(wordauto::TWordApplication& word, std::vector<QString>* log)
      : form(log), window(log), instance(word, log) {}

  void CreateLetter() { letter::CreateCoverLetter(form, window, instance); }

  ScriptedForm form;
  ScriptedWindow window;
  ScriptedInstance instance;
};

}  // namespace lettertest
