// One letter through the window with the real word processor: typed into the
// form, created with the Create button, saved by the scripted dialog into a
// temporary folder, and read back from the files.

#include "FileReaders.h"
#include "Processes.h"
#include "WindowFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

using testsupport::Descendants;

TEST(WindowWithEngine, CreatesALetterAndEndsTheEngineWhenClosed) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  testsupport::ScriptedSaveDialog dialog;
  testsupport::RecordedMessages messages;
  app::TFMain::Services services;
  services.saveDialog = &dialog;
  services.messages = &messages;
  auto window = std::make_unique<app::TFMain>(std::move(services));
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ASSERT_TRUE(window->NewWord()) << "the engine writes .docx and PDF";
  EXPECT_FALSE(Descendants(getpid()).isEmpty()) << "no engine was started";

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
  const QByteArray xml = testsupport::DocumentXml(docx);
  for (const char* text : {"Jane Doe", "12 High Street", "Acme Widgets", "I would like to apply.", "Sincerely,"})
    EXPECT_TRUE(xml.contains(text)) << text;
  const QString pdfText = testsupport::PdfText(pdf);
  EXPECT_TRUE(pdfText.contains(QStringLiteral("Jane Doe")));
  EXPECT_TRUE(pdfText.contains(QStringLiteral("Acme Widgets")));

  // Closing and destroying the window has the engine quit.
  window->close();
  window.reset();
  for (int i = 0; i < 100 && !Descendants(getpid()).isEmpty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(Descendants(getpid()).isEmpty()) << "the engine outlived its window";
}

}  // namespace
