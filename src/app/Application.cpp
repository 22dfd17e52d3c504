#include "app/Application.h"

#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "app/StyleManager.h"
#include "app/WindowFonts.h"

#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>

#include <scrivona/BuildConfig.h>

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <memory>

namespace app {

Application::Application(int& argc, char** argv, ExceptionShower showException)
    : QApplication(argc, argv),
      showException_(showException ? std::move(showException) : ExceptionShower(ShowErrorBox)) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  // Qt can't carry an exception through its event loop; it ends here.
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    showException_(QString::fromLocal8Bit(failure.what()));
  } catch (...) {
    showException_(QStringLiteral("An unknown error occurred."));
  }
  return false;
}

bool LoadQtTranslations(const QLocale& locale) {
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  // The application object owns it from now on.
  return QCoreApplication::installTranslator(translator.release());
}

QIcon MainIcon() {
  QIcon icon;
  for (int size : {SCRIVONA_ICON_SIZES})
    icon.addFile(QStringLiteral(":/icons/scrivona-%1.png").arg(size), QSize(size, size));
  return icon;
}

namespace {

int gSignalRead = -1;
int gSignalWrite = -1;
// An end was asked for by a signal.
bool gEndAsked = false;

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

bool Ignored(int number) {
  struct sigaction now {};
  return sigaction(number, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

void OnEndSignal(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(gSignalWrite, &byte, 1);
  errno = saved;
}

}  // namespace

// SIGTERM (the session ends), SIGINT (Ctrl+C in a terminal) and SIGHUP (the
// terminal it was started from is closed) end the program as closing its
// window does: the handler only writes to a pipe, and the message loop closes
// the windows, so that Word is told to quit and the exit code is 0. A second
// signal, once the first is being handled, has its default effect, for an end
// that hangs. Started with SIGHUP ignored (nohup), the program keeps it so and
// outlives its terminal.
void CatchEndSignals() {
  if (gSignalWrite >= 0) return;
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return;
  gSignalRead = pair[0];
  gSignalWrite = pair[1];
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int ending : kEndSignals)
    if (ending != SIGHUP || !Ignored(SIGHUP)) sigaction(ending, &action, nullptr);
}

void EndOnSignals(QObject* parent) {
  CatchEndSignals();
  if (gSignalRead < 0) return;
  // A signal caught before the message loop could hear it waits in the
  // pipe, and is heard at the loop's first turn.
  auto* notifier = new QSocketNotifier(gSignalRead, QSocketNotifier::Read, parent);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
    char byte;
    [[maybe_unused]] const ssize_t got = read(gSignalRead, &byte, 1);
    notifier->setEnabled(false);
    gEndAsked = true;
    for (int ending : kEndSignals)
      if (!Ignored(ending)) signal(ending, SIG_DFL);
    QApplication::closeAllWindows();
    // Also out of a modal box or dialog that is open: every event loop
    // returns, and one opened later returns at once.
    QCoreApplication::exit(0);
  });
}

int Run(Application& application, wordauto::ServerFactory server) {
  TFMain::Services services;
  services.server = std::move(server);

  // The caption of the program's boxes is set by each box; the application
  // display name stays unset, since Qt would append it to every window title.
  Application::setApplicationName(QStringLiteral("scrivona"));
  Application::setApplicationVersion(QStringLiteral(SCRIVONA_VERSION));
  Application::setOrganizationDomain(QStringLiteral("scrivona.example"));
  QGuiApplication::setDesktopFileName(QStringLiteral(SCRIVONA_DESKTOP_ID));
  Application::setWindowIcon(MainIcon());
  LoadQtTranslations(QLocale());
  LoadTahoma();

  StyleManager::TrySetStyle(kStyleName, true);
  EndOnSignals(&application);

  {
    TFMain window(std::move(services));
    // The word processor's start handles events while it waits: an end asked
    // for then comes here, before the message loop would forget it.
    if (!gEndAsked) {
      window.show();
      application.exec();
    }
  }
  return 0;
}

}  // namespace app
