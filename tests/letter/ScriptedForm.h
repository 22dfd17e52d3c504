#pragma once
// A main window as the letter pass sees it, for tests: fields set by the
// test, a save dialog that answers from a script, a recorded message box, and
// a log of what the pass read and did, written into the same log as the word
// processor's calls when the test hands it one.

#include "letter/CoverLetter.h"
#include "Fakes.h"
#include "Printers.h"
#include "RecordingWord.h"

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
  bool newWord = true;
};

class ScriptedForm : public letter::CoverLetterForm {
 public:
  ScriptedForm(wordauto::TWordApplication& word, std::vector<QString>* log)
      : word_(word), log_(log) {
    dialog.log = log;
    messages.log = log;
  }

  Fields fields;
  testsupport::ScriptedSaveDialog dialog;
  bool donePageShown = false;
  testsupport::RecordedMessages messages;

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
  bool Checked(const letter::OutputFormat& format) const override {
    return format.id == letter::Output::Word ? Flag(QStringLiteral("WordChecked"), fields.word)
                                             : Flag(QStringLiteral("PdfChecked"), fields.pdf);
  }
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
  letter::MessageBox& Messages() override { return messages; }
  void ShowDonePage() override {
    Log(QStringLiteral("form.ShowDonePage()"));
    donePageShown = true;
  }
  // The last preview given, logged as
  // form.ShowPreview(pages 1, words 12, Word "/a.docx", PDF "", picture 230x298)
  // with "?" for what is unknown, "" for a format not saved and "none" for no
  // picture.
  std::optional<letter::LetterPreview> preview;
  void ShowPreview(const letter::LetterPreview& given) override {
    const auto known = [](const std::optional<int>& n) { return n ? QString::number(*n) : QStringLiteral("?"); };
    const QSize size = given.firstPage.size();
    Log(QStringLiteral("form.ShowPreview(pages %1, words %2, Word %3, PDF %4, picture %5)")
            .arg(known(given.pages), known(given.words), Quoted(letter::FileIn(given.saved, letter::Output::Word)),
                 Quoted(letter::FileIn(given.saved, letter::Output::Pdf)),
                 given.firstPage.isNull() ? QStringLiteral("none")
                                          : QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    preview = given;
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
