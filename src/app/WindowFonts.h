#pragma once
// The window's fonts: Tahoma, and a bold that is bold at every scale.

#include <QFont>

namespace app {

// Adds Wine's Tahoma to Qt's fonts when it is installed: fontconfig does not
// index Wine's font folder, and without it "Tahoma" falls back to a wider
// font. Returns how many files were added.
int LoadTahoma();

// `normal` made bold in a face of true bold weight. Wine's Tahoma has none
// (its tahomabd.ttf has regular outlines at bold widths), and Qt's emboldening
// of the regular face reads as bold only while hinting rounds its strokes to
// whole pixels, at a scale of 1: at 1.5 and 2 such captions look like the
// labels. Where Tahoma has no bold face, DejaVu Sans Condensed Bold stands
// in: drawn, as Wine's Tahoma is, from Bitstream Vera Sans, it is within a
// few pixels of Tahoma Bold's widths. Without it, Tahoma's emboldened face stays.
QFont BoldOf(const QFont& normal);

}  // namespace app
