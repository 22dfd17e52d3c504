#pragma once
// What the window manager's frame adds around the window.

#include <QRect>
#include <QSize>

#include <optional>

namespace app {

// The frame's size from the window's geometry with it and without it
// (QWidget::frameGeometry() and geometry()). Nothing while the frame doesn't
// hold the window yet (Qt can read it so while the window manager frames
// the window), and nothing for one larger than borders and a title bar
// would be: some window managers count their drop shadow in (weston's X11
// frames add 76 x 97), which would shrink the minimum size and put the
// window off centre.
std::optional<QSize> FrameAround(const QRect& outer, const QRect& inner);

}  // namespace app
