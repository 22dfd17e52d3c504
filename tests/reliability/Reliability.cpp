#include "Reliability.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest/QTest>

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace rel {

QString RunFolder() { return QDir::tempPath(); }

void MakeTheWindowAndExit(const lo::Bounds& bounds) {
  testsupport::RecordedMessages messages;
  messages.printed = true;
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
  EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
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
  if (!Shared() || !Shared()->Started() || !testsupport::Alive(Shared()->Engine().pid))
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

int EngineWindow::Page() const { return window_->findChild<QStackedWidget*>(QStringLiteral("PC"))->currentIndex(); }

void EngineWindow::BackToForm() {
  if (Page() == 1) window_->findChild<QPushButton*>(QStringLiteral("bEdit"))->click();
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

namespace {

// What a look through the second client gives, or `fallback` with the
// failure added to the case's.
template <typename T, typename F>
T Reported(T fallback, F&& look) {
  try {
    return look();
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
    return fallback;
  }
}

}  // namespace

int OpenComponents(const QString& pipeName) {
  return Reported(-1, [&] { return testsupport::OpenComponents(pipeName); });
}

std::vector<QStringList> OpenDocumentArguments(const QString& pipeName) {
  return Reported(std::vector<QStringList>{}, [&] { return testsupport::OpenDocumentArguments(pipeName); });
}

QString ConfigValue(const QString& pipeName, const QString& node, const QString& name) {
  return Reported(QString(), [&] { return testsupport::ConfigValue(pipeName, node, name); });
}

QList<pid_t> EngineProcesses() { return testsupport::ProcessesMentioning(RunFolder()); }

QStringList ProfileFolders() { return enginetest::ProfileFolders(RunFolder()); }

QString PipePath(const QString& pipeName) { return lo::PipePath(pipeName); }

bool PipeLeft(const QString& pipeName) { return QFileInfo::exists(PipePath(pipeName)); }

}  // namespace rel
