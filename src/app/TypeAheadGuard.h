#pragma once
// The guard that keeps keys typed ahead off the window's buttons.

#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class QWidget;

namespace app {

// Holds back the keys a user typed ahead: key events to the guarded widgets
// that were typed before the moment of Mark(), while the program was busy,
// and that the window system delivers only now. A key's timestamp is in the
// window system's clock; its offset to the program's clock is learned from
// the application's input events as they arrive, and since a queued event
// arrives late, the smallest offset seen is the truest. The repeats of a key
// held down count from its press. A timestamp of 0 (an event made by a
// program) tells nothing: such a key is never held back.
class TypeAheadGuard : public QObject {
  Q_OBJECT

 public:
  // The program's clock, in milliseconds.
  using Clock = std::function<qint64()>;

  // Without a clock, the steady one.
  explicit TypeAheadGuard(Clock clock, QObject* parent = nullptr);
  ~TypeAheadGuard() override;

  void Guard(QWidget* widget);
  // From now on, keys typed before this moment are held back.
  void Mark();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Clock clock_;
  // The program's clock minus the window system's.
  std::optional<qint64> offset_;
  std::optional<qint64> markedAt_;
  QSet<const QObject*> guarded_;
  // The keys held down, each with the timestamp of its press.
  QHash<int, qint64> downSince_;
};

}  // namespace app
