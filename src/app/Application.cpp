#include "Application.h"

#include "Dialogs.h"
#include "MainWindow.h"
#include "StyleManager.h"

#include <QFile>
#include <QFontDatabase>

#include <exception>

namespace app {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), ShowException(ShowErrorBox) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  // Qt can't carry an exception through its event loop; it ends here.
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& failure) {
    if (ShowException) ShowException(QString::fromLocal8Bit(failure.what()));
  } catch (...) {
    if (ShowException) ShowException(QStringLiteral("An unknown error occurred."));
  }
  return false;
}

int LoadTahoma() {
  // Only the regular face. Wine's tahomabd.ttf calls itself Tahoma Bold, but
  // its outlines are of regular weight (wider, not heavier): with it, every
  // bold caption would look lighter than the labels. Without it, Qt draws
  // Tahoma's bold by emboldening the regular face, which reads as bold.
  const QString file = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
  return QFile::exists(file) && QFontDatabase::addApplicationFont(file) >= 0 ? 1 : 0;
}

QIcon MainIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/MAINICON/scrivona-%1.png").arg(size), QSize(size, size));
  return icon;
}

int Run(Application& application) {
  // The caption of the program's boxes is set by each box; the application
  // display name stays unset, since Qt would append it to every window title.
  Application::setApplicationName(QStringLiteral("scrivona"));
  Application::setApplicationVersion(kVersion);
  Application::setOrganizationDomain(QStringLiteral("scrivona.example"));
  QGuiApplication::setDesktopFileName(kDesktopId);
  Application::setWindowIcon(MainIcon());
  LoadTahoma();

  StyleManager::TrySetStyle(kStyleName, true);

  {
    TFMain window;
    window.show();
    application.exec();
  }
  return 0;
}

}  // namespace app
