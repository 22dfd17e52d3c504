// Paints the program's icon, a letter sheet with a pen over a slate tile, at
// each size the program carries, into PNG files: make_icon <folder>.

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <scrivona/BuildConfig.h>

#include <cstdio>

namespace {

void Paint(QPainter& p, int size) {
  p.setRenderHint(QPainter::Antialiasing);
  // Designed on a 256 grid.
  p.scale(size / 256.0, size / 256.0);
  const bool small = size <= 24;

  // The tile.
  QLinearGradient tile(0, 0, 0, 256);
  tile.setColorAt(0, QColor(0x5b, 0x78, 0x96));
  tile.setColorAt(1, QColor(0x35, 0x4b, 0x63));
  p.setPen(Qt::NoPen);
  p.setBrush(tile);
  p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

  // The sheet with its folded corner.
  const qreal left = 58, top = 34, right = 198, bottom = 222, fold = 38;
  QPainterPath sheet;
  sheet.moveTo(left, top);
  sheet.lineTo(right - fold, top);
  sheet.lineTo(right, top + fold);
  sheet.lineTo(right, bottom);
  sheet.lineTo(left, bottom);
  sheet.closeSubpath();
  p.setBrush(QColor(0x1f, 0x2d, 0x3c, 90));
  p.drawPath(sheet.translated(6, 8));  // its shadow
  p.setBrush(QColor(0xf6, 0xf8, 0xfb));
  p.drawPath(sheet);
  QPainterPath corner;
  corner.moveTo(right - fold, top);
  corner.lineTo(right - fold, top + fold);
  corner.lineTo(right, top + fold);
  corner.closeSubpath();
  p.setBrush(QColor(0xc4, 0xcf, 0xdb));
  p.drawPath(corner);

  // The letter's lines: the sender right, then the text.
  p.setBrush(QColor(0x8a, 0x9b, 0xae));
  const qreal line = small ? 14 : 9;
  if (small) {
    for (qreal y : {92.0, 126.0, 160.0}) p.drawRect(QRectF(left + 22, y, right - left - 44, line));
  } else {
    p.drawRoundedRect(QRectF(120, 70, 52, line), 4, 4);
    p.drawRoundedRect(QRectF(136, 88, 36, line), 4, 4);
    for (qreal y : {122.0, 140.0, 158.0, 176.0})
      p.drawRoundedRect(QRectF(left + 20, y, y == 176.0 ? 64 : right - left - 40, line), 4, 4);
  }

  // The pen, across the lower right corner.
  p.save();
  p.translate(176, 170);
  p.rotate(45);
  const qreal width = small ? 30 : 24;
  p.setBrush(QColor(0xd9, 0x8f, 0x3a));
  p.drawRoundedRect(QRectF(-width / 2, -70, width, 96), 6, 6);
  p.setBrush(QColor(0x2b, 0x3a, 0x4b));
  p.drawRect(QRectF(-width / 2, 14, width, 12));
  QPainterPath nib;
  nib.moveTo(-width / 2, 26);
  nib.lineTo(width / 2, 26);
  nib.lineTo(0, 58);
  nib.closeSubpath();
  p.setBrush(QColor(0xe9, 0xdf, 0xc8));
  p.drawPath(nib);
  p.setBrush(QColor(0x2b, 0x3a, 0x4b));
  p.drawEllipse(QPointF(0, 50), 4, 4);
  p.restore();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon <folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (int size : {SCRIVONA_ICON_SIZES}) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      Paint(painter, size);
    }
    const QString path = QStringLiteral("%1/scrivona-%2.png").arg(folder).arg(size);
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "make_icon: can't write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
