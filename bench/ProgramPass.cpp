#include "ProgramPass.h"

#include "Fakes.h"

#include "Processes.h"
#include "letter/CoverLetter.h"
#include "letter/FileNames.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStringList>

#include <unistd.h>
#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace bench {

namespace {

class BenchForm : public letter::CoverLetterForm {
 public:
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

  QString memo;
};

// Every dialog confirmed at once with the name the program suggests, in a
// folder of the benchmark's; the messages kept to be reported.
class BenchWindow : public letter::PassWindow {
 public:
  BenchWindow(letter::WordProcessor& word, const QString& folder) : word_(word) {
    dialog_.otherwise = testsupport::Answer::SuggestedNameIn(folder);
  }

  letter::SaveDialog& SaveDialog() override { return dialog_; }
  letter::MessageBox& Messages() override { return messages; }
  void ShowDonePage() override { ++donePages; }
  void ShowPreview(const letter::LetterPreview& given) override {
    preview = given;
    if (!timePreview) return;
    // The letter's document is still open, the active one.
    wordauto::TWordDocument document;
    document.ConnectTo(word_.Application().ActiveDocument());
    const auto timed = [&](const letter::SavedFiles& saved) {
      QElapsedTimer clock;
      clock.start();
      const letter::LetterPreview again = letter::Finished(letter::TakePreview(document, word_.NewWord(), saved));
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

  testsupport::RecordedMessages messages;
  int donePages = 0;
  letter::LetterPreview preview;
  bool timePreview = false;
  // -1: the preview taken again had no picture.
  double previewSeconds = 0, ownPdfSeconds = 0;

 private:
  letter::WordProcessor& word_;
  testsupport::ScriptedSaveDialog dialog_;
};

// The program's instance as the bench's passes use it: one found gone is
// not replaced, so that the pass fails and the benchmark says so.
class NoRestart : public letter::WordProcessor {
 public:
  explicit NoRestart(letter::WordInstance& word) : word_(word) {}
  bool NewWord() const override { return word_.NewWord(); }
  wordauto::TWordApplication& Application() override { return word_.Application(); }
  bool Restart() override { return false; }

 private:
  letter::WordInstance& word_;
};

}  // namespace

double StartOurs(OurEngine& ours) {
  QElapsedTimer clock;
  clock.start();
  std::optional<wordauto::WordError> failure;
  if (!ours.word.Start(&failure))
    throw std::runtime_error(failure ? failure->what() : "the word processor did not start");
  const double seconds = clock.nsecsElapsed() / 1e9;
  const std::vector<pid_t> engines = EnginesBelow(getpid());
  ours.pid = engines.empty() ? -1 : engines.front();
  return seconds;
}

void EndOurs(OurEngine& ours) {
  ours.word.End();
  ours.pid = -1;
}

PassOutput OnePass(OurEngine& ours, const QString& memo, const QString& folder, bool timePreview) {
  BenchForm form;
  form.memo = memo;
  NoRestart word(ours.word);
  BenchWindow window(word, folder);
  window.timePreview = timePreview;
  const double benchCpu = CpuSeconds(getpid());
  const double engineCpu = CpuSeconds(ours.pid);
  QElapsedTimer clock;
  clock.start();
  letter::CreateCoverLetter(form, window, word);
  // The pass is over when its preview is whole.
  window.preview = letter::Finished(window.preview);
  PassOutput out;
  out.seconds = clock.nsecsElapsed() / 1e9;
  out.benchCpu = CpuSeconds(getpid()) - benchCpu;
  out.engineCpu = CpuSeconds(ours.pid) - engineCpu;
  if (!window.messages.shown.empty() || window.donePages != 1)
    throw std::runtime_error(
        "the letter pass failed: " +
        QStringList(window.messages.shown.begin(), window.messages.shown.end()).join(' ').toStdString());
  // Where the program saves what the dialog offered.
  const auto saved = [&](const QString& extension) {
    return letter::WithExtension(QDir(folder).filePath(letter::SuggestedFileName(form.Name(), extension)), extension);
  };
  out.docx = saved(QStringLiteral(".docx"));
  out.pdf = saved(QStringLiteral(".pdf"));
  if (!QFileInfo(out.docx).size() || !QFileInfo(out.pdf).size())
    throw std::runtime_error("the letter pass wrote no files");
  if (window.preview.firstPage.isNull() || window.previewSeconds < 0 || window.ownPdfSeconds < 0)
    throw std::runtime_error("the letter pass showed no picture of the letter");
  out.previewSeconds = window.previewSeconds;
  out.ownPdfPreviewSeconds = window.ownPdfSeconds;
  return out;
}

}  // namespace bench
