// Saves that the disk refuses: a folder that can't be written, one that
// vanished after the dialog, a path that is a folder, a file that can't be
// replaced, a full disk, a file another office program holds. Each fails with the one message; what the pass
// wrote before stays, the document is closed, and the next pass works. The
// cases share one engine.

#include "Reliability.h"

#include "letter/CoverLetter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

using rel::FormValues;
using testsupport::Answer;

const FormValues kLetter{QStringLiteral("Jane Doe"),     QStringLiteral("12 High Street"),
                         QStringLiteral("555-0100"),     QStringLiteral("Mr. Smith"),
                         QStringLiteral("Acme Widgets"), QStringLiteral("1 Main Road"),
                         QStringLiteral("555-0199"),     QStringLiteral("I would like to apply.")};

// A place to save to that the disk refuses, made for one case.
struct Target {
  QString path;                    // what the user chooses in the dialog
  std::function<void()> atDialog;  // what happens while the dialog is open
  QString mount;                   // a file system mounted for the case
  QByteArray keep;                 // what an existing file there holds, and must still hold
  QString skipped;                 // why the case can't be made on this machine
  QString cause;                   // the message's second line: what the user can mend
};

using rel::MountTmpfs;

enum class Refusal { NotWritableFolder, VanishedFolder, PathIsAFolder, ReadOnlyFile, FullDisk, HeldElsewhere };

// The lock file an office program keeps beside a document it holds: who,
// where, since when, and the holder's profile.
void WriteLock(const QString& document, const QByteArray& profileUrl) {
  const QFileInfo info(document);
  QFile lock(info.absolutePath() + QStringLiteral("/.~lock.") + info.fileName() + u'#');
  lock.open(QIODevice::WriteOnly);
  lock.write("Ada Lovelace,ada,laptop,17.12.2026 09:00," + profileUrl + ";");
}

Target Make(Refusal refusal, const QString& base, const QString& ext) {
  Target t;
  const QString folder = base + QStringLiteral("/target");
  QDir().mkpath(folder);
  const bool root = geteuid() == 0;
  switch (refusal) {
    case Refusal::NotWritableFolder:
      // The superuser writes anywhere a permission would stop others: a
      // read-only file system stops it too.
      if (root) {
        if (!MountTmpfs(folder, "size=1m", MS_RDONLY)) t.skipped = QStringLiteral("no tmpfs can be mounted here");
        t.mount = folder;
      } else {
        chmod(folder.toLocal8Bit().constData(), 0555);
      }
      t.path = folder + QStringLiteral("/letter") + ext;
      t.cause = QStringLiteral("The folder %1 can't be written to.").arg(folder);
      break;
    case Refusal::VanishedFolder:
      t.path = folder + QStringLiteral("/letter") + ext;
      t.atDialog = [folder] { QDir(folder).removeRecursively(); };
      t.cause = QStringLiteral("The folder %1 no longer exists.").arg(folder);
      break;
    case Refusal::PathIsAFolder:
      t.path = folder + QStringLiteral("/letter") + ext;
      QDir().mkpath(t.path);
      t.cause = QStringLiteral("letter%1 is a folder.").arg(ext);
      break;
    case Refusal::ReadOnlyFile: {
      t.path = folder + QStringLiteral("/letter") + ext;
      t.keep = "an earlier letter that must stay";
      if (root) {
        if (!MountTmpfs(folder, "size=1m")) {
          t.skipped = QStringLiteral("no tmpfs can be mounted here");
          break;
        }
        t.mount = folder;
      }
      QFile file(t.path);
      file.open(QIODevice::WriteOnly);
      file.write(t.keep);
      file.close();
      chmod(t.path.toLocal8Bit().constData(), 0444);
      if (root && !rel::RemountTmpfs(folder, MS_RDONLY, "size=1m"))
        t.skipped = QStringLiteral("the tmpfs can't be made read-only");
      if (!root) chmod(folder.toLocal8Bit().constData(), 0555);
      t.cause = QStringLiteral("The folder %1 can't be written to.").arg(folder);
      break;
    }
    case Refusal::HeldElsewhere: {
      // Open in the user's own office program.
      t.path = folder + QStringLiteral("/letter") + ext;
      t.keep = "the letter as the other program has it";
      QFile file(t.path);
      file.open(QIODevice::WriteOnly);
      file.write(t.keep);
      WriteLock(t.path, "file:///home/ada/.config/libreoffice/4");
      t.cause = QStringLiteral("letter%1 is open in another program (by ada on laptop).").arg(ext);
      break;
    }
    case Refusal::FullDisk: {
      if (!root || !MountTmpfs(folder, "size=256k")) {
        t.skipped = QStringLiteral("no tmpfs can be mounted here");
        break;
      }
      t.mount = folder;
      rel::FillUp(folder);
      t.path = folder + QStringLiteral("/letter") + ext;
      t.cause = QStringLiteral("The disk is full.");
      break;
    }
  }
  return t;
}

void Unmake(const Target& t, const QString& base) {
  if (!t.mount.isEmpty()) umount2(t.mount.toLocal8Bit().constData(), MNT_DETACH);
  chmod((base + QStringLiteral("/target")).toLocal8Bit().constData(), 0755);
}

struct Case {
  const char* name;
  Refusal refusal;
  bool pdfFails;  // the PDF save fails after the Word document was written; else the Word save fails
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RefusedSave : public ::testing::TestWithParam<Case> {};

TEST_P(RefusedSave, TheOneMessageEarlierFilesKeptDocumentClosedNextPassWorks) {
  const Case c = GetParam();
  QTemporaryDir base(QDir::tempPath() + QStringLiteral("/save-XXXXXX"));
  const QString good = base.filePath(QStringLiteral("good"));
  QDir().mkpath(good);
  const Target target = Make(c.refusal, base.path(), c.pdfFails ? QStringLiteral(".pdf") : QStringLiteral(".docx"));
  if (!target.skipped.isEmpty()) {
    Unmake(target, base.path());
    GTEST_SKIP() << target.skipped.toStdString();
  }

  rel::EngineWindow& w = rel::SharedWindow();
  w.messages.shown.clear();
  w.dialog.offered.clear();
  w.BackToForm();
  w.Fill(kLetter);
  w.SetChecks(true, true);
  const QString docx = good + QStringLiteral("/letter.docx");
  if (c.pdfFails) {
    w.dialog.answers = {Answer{docx}, Answer{target.path, target.atDialog}};
  } else {
    w.dialog.answers = {Answer{target.path, target.atDialog}};
  }
  w.Create();

  // The one message, and what the user can mend; the form as it was, for
  // nothing of it is kept between runs.
  EXPECT_EQ(w.messages.shown, std::vector<QString>{letter::kPassFailedMessage + u'\n' + target.cause});
  EXPECT_EQ(w.Page(), 0);
  EXPECT_EQ(w.Values().eBusinessName, kLetter.eBusinessName);
  EXPECT_EQ(w.Values().Memo, kLetter.Memo);
  EXPECT_TRUE(w.dialog.answers.empty());
  // No PDF dialog after a failed Word save.
  EXPECT_EQ(w.dialog.offered.size(), c.pdfFails ? 2u : 1u);
  EXPECT_EQ(QFileInfo::exists(docx), c.pdfFails);
  if (c.pdfFails) {
    EXPECT_TRUE(testsupport::DocxText(docx).contains(QStringLiteral("Acme Widgets")));
  }
  EXPECT_EQ(QDir(good).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
            c.pdfFails ? QStringList{QStringLiteral("letter.docx")} : QStringList{});
  if (!target.keep.isEmpty()) {
    QFile kept(target.path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), target.keep);
  } else if (c.refusal != Refusal::PathIsAFolder) {
    EXPECT_FALSE(QFileInfo::exists(target.path)) << "a file was written at the refused place";
  } else {
    EXPECT_TRUE(QFileInfo(target.path).isDir());
    EXPECT_TRUE(QDir(target.path).isEmpty());
  }
  EXPECT_EQ(rel::OpenComponents(w.Engine().pipeName), 0) << "the document was left open";
  Unmake(target, base.path());

  // The next pass works.
  w.messages.shown.clear();
  const QString next = base.filePath(QStringLiteral("next"));
  QDir().mkpath(next);
  w.dialog.answers = {Answer{next + QStringLiteral("/letter.docx")}, Answer{next + QStringLiteral("/letter.pdf")}};
  w.Create();
  EXPECT_TRUE(w.messages.shown.empty());
  EXPECT_EQ(w.Page(), 1);
  EXPECT_TRUE(testsupport::DocxText(next + QStringLiteral("/letter.docx")).contains(QStringLiteral("Acme Widgets")));
  EXPECT_TRUE(testsupport::PdfText(next + QStringLiteral("/letter.pdf")).contains(QStringLiteral("Acme Widgets")));
  EXPECT_EQ(rel::OpenComponents(w.Engine().pipeName), 0);
  w.BackToForm();
}

INSTANTIATE_TEST_SUITE_P(Saves, RefusedSave,
                         ::testing::Values(Case{"NotWritableFolderForTheWordDocument", Refusal::NotWritableFolder,
                                                false},
                                           Case{"NotWritableFolderForThePdf", Refusal::NotWritableFolder, true},
                                           Case{"VanishedFolderForTheWordDocument", Refusal::VanishedFolder, false},
                                           Case{"VanishedFolderForThePdf", Refusal::VanishedFolder, true},
                                           Case{"PathIsAFolderForTheWordDocument", Refusal::PathIsAFolder, false},
                                           Case{"PathIsAFolderForThePdf", Refusal::PathIsAFolder, true},
                                           Case{"ReadOnlyWordDocument", Refusal::ReadOnlyFile, false},
                                           Case{"ReadOnlyPdf", Refusal::ReadOnlyFile, true},
                                           Case{"FullDiskForTheWordDocument", Refusal::FullDisk, false},
                                           Case{"FullDiskForThePdf", Refusal::FullDisk, true},
                                           Case{"WordDocumentOpenInAnotherProgram", Refusal::HeldElsewhere, false},
                                           Case{"PdfOpenInAnotherProgram", Refusal::HeldElsewhere, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A lock file that an engine of an earlier run left when it died (it names
// that run's private profile, which is gone) keeps no save away: it is
// removed, and the letter written.
TEST(StaleLock, LeftByAnEngineOfADeadRunIsRemovedAndTheLetterSaved) {
  QTemporaryDir base(QDir::tempPath() + QStringLiteral("/save-XXXXXX"));
  const QString docx = base.filePath(QStringLiteral("letter.docx"));
  const QString pdf = base.filePath(QStringLiteral("letter.pdf"));
  const QByteArray gone = QUrl::fromLocalFile(QDir::tempPath() + QStringLiteral("/scrivona-lo-") + QString(32, u'a') +
                                              QStringLiteral("/user"))
                              .toEncoded();
  WriteLock(docx, gone);
  WriteLock(pdf, gone);

  rel::EngineWindow& w = rel::SharedWindow();
  w.messages.shown.clear();
  w.BackToForm();
  w.Fill(kLetter);
  w.SetChecks(true, true);
  w.dialog.answers = {Answer{docx}, Answer{pdf}};
  w.Create();
  EXPECT_EQ(w.messages.shown, std::vector<QString>{});
  EXPECT_EQ(w.Page(), 1);
  EXPECT_TRUE(testsupport::DocxText(docx).contains(QStringLiteral("Acme Widgets")));
  EXPECT_TRUE(testsupport::PdfText(pdf).contains(QStringLiteral("Acme Widgets")));
  EXPECT_EQ(QDir(base.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral("letter.docx"), QStringLiteral("letter.pdf")}));
  w.BackToForm();
}

}  // namespace
