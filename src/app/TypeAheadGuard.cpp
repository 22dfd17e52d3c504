#include "app/TypeAheadGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputEvent>
#include <QKeyEvent>
#include <QWidget>

#include <chrono>

namespace app {

namespace {

// An offset this much larger than the least one means that the window
// system's clock started again (X's wraps after 49.7 days): no event waits
// that long in a queue.
constexpr qint64 kClockRestart = qint64{24} * 60 * 60 * 1000;

qint64 SteadyClock() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

TypeAheadGuard::TypeAheadGuard(Clock clock, QObject* parent)
    : QObject(parent), clock_(clock ? std::move(clock) : Clock(SteadyClock)) {
  QCoreApplication::instance()->installEventFilter(this);
}

TypeAheadGuard::~TypeAheadGuard() {
  if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

void TypeAheadGuard::Guard(QWidget* widget) {
  guarded_.insert(widget);
  connect(widget, &QObject::destroyed, this, [this](QObject* gone) { guarded_.remove(gone); });
}

void TypeAheadGuard::Mark() { markedAt_ = clock_(); }

bool TypeAheadGuard::eventFilter(QObject* watched, QEvent* event) {
  if (!event->isInputEvent()) return false;
  const auto stamp = static_cast<qint64>(static_cast<QInputEvent*>(event)->timestamp());
  if (stamp == 0) return false;
  const qint64 offset = clock_() - stamp;
  if (!offset_ || offset < *offset_ || offset - *offset_ > kClockRestart) offset_ = offset;

  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // A key held down repeats itself: the repeats count from its press.
  qint64 typed = stamp;
  if (key->isAutoRepeat()) typed = downSince_.value(key->key(), stamp);
  else if (event->type() == QEvent::KeyPress) downSince_.insert(key->key(), stamp);
  else downSince_.remove(key->key());
  if (!markedAt_ || !guarded_.contains(watched) || typed + *offset_ >= *markedAt_) return false;
  event->accept();
  return true;
}

}  // namespace app
