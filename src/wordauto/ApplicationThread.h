#pragma once
// Whether the calling thread is the application's, and its event dispatcher.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>

#include <sys/types.h>
#include <unistd.h>

namespace wordauto {

// The caller's event dispatcher when the caller is the application's thread,
// with its event loop; else none. The application lives on the process's
// first thread: another thread is told so without a look at the application
// object, which the first thread may be making at that moment.
inline QAbstractEventDispatcher* ApplicationDispatcher() {
  if (gettid() != getpid()) return nullptr;
  const QCoreApplication* application = QCoreApplication::instance();
  if (!application || QThread::currentThread() != application->thread()) return nullptr;
  return QAbstractEventDispatcher::instance();
}

}  // namespace wordauto
