#include "ProgramPass.h"

#include "letter/CoverLetter.h"
#include "letter/FileNames.h"
#include "Processes.h"
#include "letter/WordInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace bench {

namespace {

class NoMessages : public letter::MessageBox {
 public:
  void Show(const QString& text) override { shown << text; }
  bool Ask(const QString& text, const QString&, const QString&) override {
    shown << text;
    return true;
  }
  QStringList shown;
};

// Confirms every dialog at once with the default name, in a folder of the
// benchmark's.
class ScriptedDialog : public letter::SaveDialog {
 public:
  explicit ScriptedDialog(QString folder) : folder_(std::move(folder)) {}
  QString DefaultExt() const override { return defaultExt_; }
  void SetDefaultExt(const QString& e) override { defaultExt_ = e; }
  QString FileName() const override { return fileName_; }
  void SetFileName(const QString& f) override { fileName_ = f; }
  QString Filter() const override { return filter_; }
  void SetFilter(const QString& f) override { filter_ = f; }
  bool Execute() override {
    fileName_ = QDir(folder_).filePath(fileName_);
    return true;
  }

 private:
  QString folder_, defaultExt_, fileName_, filter_;
};

class BenchForm : public letter::CoverLetterForm {
 public:
  BenchForm(wordauto::TWordApplication& app, bool newWord, const QString& folder)
      : app_(app), newWord_(newWord), dialog_(folder) {}

  QString Name() const override { return QStringLiteral("Alex Example"); }
  QString Address() const override { return QStringLiteral("12 Harbour Lane, Westbury WB1 2AB"); }
  QString Telephone() const override { return QStringLiteral("01234 567890"); }
  QString EmployerName() const override { return QStringLiteral("Ms Morgan Reed"); }
  QString BusinessName() const override { return QStringLiteral("Northfield Instruments Ltd"); }
  QString BusinessAddress() const override { return QStringLiteral("4 Mill Road, Eastham EH3 9XY"); }
  QString BusinessTelephone() const override { return QStringLiteral("09876 543210"); }
  QDate Date() const override { return QDate(2026, 12, 15); }
  QString MemoText() const override { return memo; }
  bool Checked(const letter::OutputFormat&) const override { return true; }
  bool NewWord() const override { return newWord_; }
  wordauto::TWordApplication& WordApplication() override { return app_; }
  bool StartNewWordInstance() override { return false; }
  letter::SaveDialog& SaveDialog() override { return dialog_; }
  letter::MessageBox& Messages() override { return messages; }
  void ShowDonePage() override { ++donePages; }
  void ShowPreview(const letter::LetterPreview& given) override {
    preview = given;
    if (!timePreview) return;
    // The letter's document is still open, the active one.
    wordauto::TWordDocument document;
    document.ConnectTo(app_.ActiveDocument());
    const auto timed = [&](const letter::SavedFiles& saved) {
      QElapsedTimer clock;
      clock.start();
      const letter::LetterPreview again = letter::TakePreview(document, newWord_, saved);
      return again.firstPage.isNull() ? -1.0 : clock.nsecsElapsed() / 1e9;
    };
    // As the pass takes it, from the PDF saved; and from a PDF of its own,
    // as when no PDF was saved.
    letter::SavedFiles withoutPdf;
    std::copy_if(given.saved.begin(), given.saved.end(), std::back_inserter(withoutPdf),
                 [](const letter::SavedFile& file) { return file.format != letter::Output::Pdf; });
    previewSeconds = timed(given.saved);
    ownPdfSeconds = timed(withoutPdf);
  }

  QString memo;
  NoMessages messages;
  int donePages = 0;
  letter::LetterPreview preview;
  bool timePreview = false;
  // -1: the preview taken again had no picture.
  double previewSeconds = 0, ownPdfSeconds = 0;

 private:
  wordauto::TWordApplication& app_;
  bool newWord_;
  ScriptedDialog dialog_;
};

}  // namespace

double StartOurs(OurEngine& ours, wordauto::ServerFactory server) {
  QElapsedTimer clock;
  clock.start();
  std::optional<wordauto::WordError> failure;
  if (!letter::TryStartWordInstance(ours.app, ours.newWord, std::move(server), &failure))
    throw std::runtime_error(failure ? failure->what() : "the word processor did not start");
  const double seconds = clock.nsecsElapsed() / 1e9;
  const std::vector<pid_t> engines = EnginesBelow(getpid());
  ours.pid = engines.empty() ? -1 : engines.front();
  return seconds;
}

void EndOurs(OurEngine& ours) {
  if (!ours.app) return;
  try {
    ours.app->Quit(wordauto::wdDoNotSaveChanges);
  } catch (...) {
  }
  ours.app.reset();
  ours.pid = -1;
}

PassOutput OnePass(OurEngine& ours, const QString& memo, const QString& folder, bool timePreview) {
  BenchForm form(*ours.app, ours.newWord, folder);
  form.memo = memo;
  form.timePreview = timePreview;
  const double benchCpu = CpuSeconds(getpid());
  const double engineCpu = CpuSeconds(ours.pid);
  QElapsedTimer clock;
  clock.start();
  letter::CreateCoverLetter(form);
  PassOutput out;
  out.seconds = clock.nsecsElapsed() / 1e9;
  out.benchCpu = CpuSeconds(getpid()) - benchCpu;
  out.engineCpu = CpuSeconds(ours.pid) - engineCpu;
  if (!form.messages.shown.isEmpty() || form.donePages != 1)
    throw std::runtime_error("the letter pass failed: " +
                             form.messages.shown.join(' ').toStdString());
  // Where the program saves what the dialog offered.
  const auto saved = [&](const QString& extension) {
    return letter::WithExtension(
        QDir(folder).filePath(letter::SuggestedFileName(form.Name(), extension)), extension);
  };
  out.docx = saved(QStringLiteral(".docx"));
  out.pdf = saved(QStringLiteral(".pdf"));
  if (!QFileInfo(out.docx).size() || !QFileInfo(out.pdf).size())
    throw std::runtime_error("the letter pass wrote no files");
  if (form.preview.firstPage.isNull() || form.previewSeconds < 0 || form.ownPdfSeconds < 0)
    throw std::runtime_error("the letter pass showed no picture of the letter");
  out.previewSeconds = form.previewSeconds;
  out.ownPdfPreviewSeconds = form.ownPdfSeconds;
  return out;
}

}  // namespace bench
