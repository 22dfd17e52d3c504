#include "app/WindowFrame.h"

namespace app {

namespace {

// The widest border on the sides and at the bottom, and the tallest title
// bar, that a frame is taken to have, in the window's own pixels.
constexpr int kMaxBorder = 24;
constexpr int kMaxTitle = 80;

}  // namespace

std::optional<QSize> FrameAround(const QRect& outer, const QRect& inner) {
  if (!outer.contains(inner)) return std::nullopt;
  const int left = inner.left() - outer.left();
  const int right = outer.right() - inner.right();
  const int top = inner.top() - outer.top();
  const int bottom = outer.bottom() - inner.bottom();
  if (left > kMaxBorder || right > kMaxBorder || bottom > kMaxBorder || top > kMaxTitle) return std::nullopt;
  return outer.size() - inner.size();
}

}  // namespace app
