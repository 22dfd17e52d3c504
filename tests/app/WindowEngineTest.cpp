// One letter through the window with the real word processor: typed into the
// form, created with the Create button, saved by the scripted dialog into a
// temporary folder, and read back from the files.

#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace {

QByteArray Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput();
}

// The processes that descend from this one.
QList<qint64> Descendants() {
  QMap<qint64, qint64> parents;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool numeric = false;
    const qint64 pid = entry.toLongLong(&numeric);
    if (!numeric) continue;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    const QByteArray line = stat.readAll();
    // "pid (name) state ppid ...": the name may hold spaces, so read after ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 1 && fields[0] != "Z") parents[pid] = fields[1].toLongLong();
  }
  QList<qint64> found;
  const qint64 self = QCoreApplication::applicationPid();
  for (auto it = parents.begin(); it != parents.end(); ++it) {
    for (qint64 p = it.value(); p > 1; p = parents.value(p, 0)) {
      if (p == self) {
        found << it.key();
        break;
      }
    }
  }
  return found;
}

TEST(WindowWithEngine, CreatesALetterAndEndsTheEngineWhenClosed) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  apptest::WindowDialog dialog;
  apptest::RecordedMessages messages;
  app::TFMain::Services services;
  services.saveDialog = &dialog;
  services.messages = &messages;
  auto window = std::make_unique<app::TFMain>(std::move(services));
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ASSERT_TRUE(window->NewWord()) << "the engine writes .docx and PDF";
  EXPECT_FALSE(Descendants().isEmpty()) << "no engine was started";

  const auto type = [&](const char* name, const QString& text) {
    QWidget* field = window->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(field, nullptr) << name;
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(field, text);
  };
  type("eName", QStringLiteral("Jane Doe"));
  type("eAddress", QStringLiteral("12 High Street"));
  type("eBusinessName", QStringLiteral("Acme Widgets"));
  type("Memo", QStringLiteral("I would like to apply."));
  QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("chPDF")), Qt::LeftButton);

  const QString docx = folder.filePath(QStringLiteral("letter.docx"));
  const QString pdf = folder.filePath(QStringLiteral("letter.pdf"));
  dialog.answers = {docx, pdf};
  QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("bCreate")), Qt::LeftButton);

  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().toStdString();
  EXPECT_EQ(window->findChild<QStackedWidget*>(QStringLiteral("PC"))->currentIndex(), 1);
  EXPECT_EQ(dialog.offered, (std::vector<QString>{".docx", ".pdf"}));
  ASSERT_TRUE(QFile::exists(docx));
  ASSERT_TRUE(QFile::exists(pdf));
  const QByteArray xml = Output(QStringLiteral("unzip"), {QStringLiteral("-p"), docx, QStringLiteral("word/document.xml")});
  for (const char* text : {"Jane Doe", "12 High Street", "Acme Widgets", "I would like to apply.", "Sincerely,"})
    EXPECT_TRUE(xml.contains(text)) << text;
  const QByteArray pdfText = Output(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  EXPECT_TRUE(pdfText.contains("Jane Doe"));
  EXPECT_TRUE(pdfText.contains("Acme Widgets"));

  // Closing and destroying the window has the engine quit.
  window->close();
  window.reset();
  for (int i = 0; i < 100 && !Descendants().isEmpty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(Descendants().isEmpty()) << "the engine outlived its window";
}

}  // namespace
