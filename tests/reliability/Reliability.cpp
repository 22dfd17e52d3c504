#include "Reliability.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QXmlStreamReader>
#include <QtTest/QTest>

#include <sys/mount.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace rel {

QString RunFolder() { return QDir::tempPath(); }

bool ActionDialog::Execute() {
  offered.push_back(defaultExt_);
  suggested.push_back(fileName_);
  if (answers.empty()) {
    ADD_FAILURE() << "a save dialog was opened that the test did not expect";
    return false;
  }
  Answer answer = std::move(answers.front());
  answers.pop_front();
  if (answer.before) answer.before();
  if (!answer.path) return false;
  fileName_ = answer.path->isEmpty() && !suggestionFolder.isEmpty() ? suggestionFolder + u'/' + fileName_
                                                                     : *answer.path;
  return true;
}

void PrintedMessages::Show(const QString& text) {
  std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
  std::fflush(stderr);
}

void MakeTheWindowAndExit(const lo::Bounds& bounds) {
  PrintedMessages messages;
  app::TFMain::Services services;
  services.server = lo::EngineServer(bounds);
  services.messages = &messages;
  app::TFMain window(std::move(services));
  std::fprintf(stderr, "the window was made\n");
  std::_Exit(3);
}

EngineWindow::EngineWindow(const lo::Bounds& bounds, std::function<void()> endProcess) {
  app::TFMain::Services services;
  services.server = [this, server = lo::EngineServer(bounds)] {
    auto application = server();
    engine_ = lo::InfoOf(*application);
    return application;
  };
  services.saveDialog = &dialog;
  services.messages = &messages;
  services.openUrl = [](const QUrl&) {};
  if (endProcess) services.endProcess = std::move(endProcess);
  window_ = std::make_unique<app::TFMain>(std::move(services));
  window_->show();
  window_->activateWindow();
  QTest::qWaitForWindowExposed(window_.get());
}

EngineWindow::~EngineWindow() { Close(); }

void EngineWindow::Close() {
  if (!window_) return;
  window_->close();
  window_.reset();
}

namespace {
std::unique_ptr<EngineWindow>& Shared() {
  static std::unique_ptr<EngineWindow> window;
  return window;
}
}  // namespace

EngineWindow& SharedWindow() {
  if (!Shared() || !Shared()->Started() || !enginetest::Alive(Shared()->Engine().pid))
    Shared() = std::make_unique<EngineWindow>();
  return *Shared();
}

void EndSharedWindow() { Shared().reset(); }

namespace {

QLineEdit* Line(app::TFMain& window, const char* name) {
  auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(name));
  EXPECT_NE(edit, nullptr) << name;
  return edit;
}

}  // namespace

void EngineWindow::Fill(const FormValues& v) {
  Line(*window_, "eName")->setText(v.eName);
  Line(*window_, "eAddress")->setText(v.eAddress);
  Line(*window_, "eTelephone")->setText(v.eTelephone);
  Line(*window_, "eEmployerName")->setText(v.eEmployerName);
  Line(*window_, "eBusinessName")->setText(v.eBusinessName);
  Line(*window_, "eBusinessAddress")->setText(v.eBusinessAddress);
  Line(*window_, "eBusinessTelephone")->setText(v.eBusinessTelephone);
  window_->findChild<QPlainTextEdit*>(QStringLiteral("Memo"))->setPlainText(v.Memo);
}

FormValues EngineWindow::Values() const {
  FormValues v;
  v.eName = Line(*window_, "eName")->text();
  v.eAddress = Line(*window_, "eAddress")->text();
  v.eTelephone = Line(*window_, "eTelephone")->text();
  v.eEmployerName = Line(*window_, "eEmployerName")->text();
  v.eBusinessName = Line(*window_, "eBusinessName")->text();
  v.eBusinessAddress = Line(*window_, "eBusinessAddress")->text();
  v.eBusinessTelephone = Line(*window_, "eBusinessTelephone")->text();
  v.Memo = window_->findChild<QPlainTextEdit*>(QStringLiteral("Memo"))->toPlainText();
  return v;
}

void EngineWindow::SetChecks(bool word, bool pdf) {
  for (auto [name, on] : {std::pair{"chWord", word}, std::pair{"chPDF", pdf}}) {
    auto* box = window_->findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (box->isChecked() != on) box->click();
  }
}

void EngineWindow::Create() {
  auto* button = window_->findChild<QPushButton*>(QStringLiteral("bCreate"));
  ASSERT_TRUE(button->isEnabled());
  button->click();
}

int EngineWindow::Page() const {
  return window_->findChild<QStackedWidget*>(QStringLiteral("PC"))->currentIndex();
}

void EngineWindow::BackToForm() {
  if (Page() == 1) window_->findChild<QPushButton*>(QStringLiteral("bEdit"))->click();
}

namespace {

QByteArray Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " " << arguments.join(u' ').toStdString()
                  << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput();
}

}  // namespace

QString DocxText(const QString& path) {
  const QByteArray xml = Output(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("word/document.xml")});
  QStringList paragraphs;
  QString current;
  bool inParagraph = false;
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    reader.readNext();
    const auto name = reader.name();
    if (reader.isStartElement()) {
      if (name == u"p") {
        inParagraph = true;
        current.clear();
      } else if (name == u"t") {
        current += reader.readElementText();
      } else if (name == u"tab") {
        current += u'\t';
      } else if (name == u"br") {
        current += u'\n';
      }
    } else if (reader.isEndElement() && name == u"p" && inParagraph) {
      paragraphs << current;
      inParagraph = false;
    }
  }
  if (reader.hasError()) ADD_FAILURE() << "document.xml of " << path.toStdString() << ": " << reader.errorString().toStdString();
  return paragraphs.join(u'\n');
}

QString PdfText(const QString& path) {
  return QString::fromUtf8(Output(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}));
}

int PdfPages(const QString& path) {
  const QString info = QString::fromUtf8(Output(QStringLiteral("pdfinfo"), {path}));
  for (const QString& line : info.split(u'\n')) {
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  }
  return -1;
}

long ResidentKb(pid_t pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
  }
  return -1;
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds bound,
                std::chrono::milliseconds every) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(every);
  }
  return true;
}

bool MountTmpfs(const QString& at, const char* options, unsigned long flags) {
  QDir().mkpath(at);
  return mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", flags, options) == 0;
}

bool RemountTmpfs(const QString& at, unsigned long flags, const char* options) {
  return mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", MS_REMOUNT | flags, options) == 0;
}

void FillUp(const QString& folder) {
  QFile filler(folder + QStringLiteral("/filler"));
  filler.open(QIODevice::WriteOnly);
  const QByteArray block(4096, 'x');
  while (filler.write(block) == block.size() && filler.flush()) {
  }
}

QList<pid_t> EngineProcesses() { return enginetest::ProcessesMentioning(RunFolder()); }
bool PipeLeft(const QString& pipeName) {
  return QFileInfo::exists(lo::PipePath(pipeName));
}

QStringList ProfileFolders() { return enginetest::ProfileFolders(RunFolder()); }

}  // namespace rel
