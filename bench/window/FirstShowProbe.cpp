// Preloaded (LD_PRELOAD) into a Qt program that the benchmark starts: at the
// first window that is exposed on the screen, it writes the monotonic clock
// in nanoseconds into the file that SCRIVONA_BENCH_SHOWN names, and has the
// program quit, as closing its window would. The program itself carries no
// hook for the benchmark.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWindow>

#include <time.h>

namespace {

class FirstShow : public QObject {
 public:
  explicit FirstShow(QString file) : file_(std::move(file)) {}

  bool eventFilter(QObject* target, QEvent* event) override {
    if (done_ || event->type() != QEvent::Expose) return false;
    const auto* window = qobject_cast<QWindow*>(target);
    if (!window || !window->isExposed()) return false;
    done_ = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    QFile out(file_);
    if (out.open(QIODevice::WriteOnly))
      out.write(QByteArray::number(static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec));
    out.close();
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    return false;
  }

 private:
  QString file_;
  bool done_ = false;
};

void Install() {
  const QString file = qEnvironmentVariable("SCRIVONA_BENCH_SHOWN");
  if (file.isEmpty()) return;
  QCoreApplication::instance()->installEventFilter(new FirstShow(file));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
