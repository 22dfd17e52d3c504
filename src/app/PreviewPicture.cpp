#include "app/PreviewPicture.h"

#include "app/Controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace app {

namespace {

constexpr int kBorder = 1;

// The picture as a screen reader sees it: a graphic that can be pressed
// while the picture has somewhere to go.
class PictureAccessible : public QAccessibleWidget {
 public:
  explicit PictureAccessible(PreviewPicture* picture) : QAccessibleWidget(picture, QAccessible::Graphic) {}

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Picture()->Clickable()) names.prepend(pressAction());
    return names;
  }
  void doAction(const QString& actionName) override {
    if (actionName == pressAction() && Picture()->Clickable()) emit Picture()->clicked();
    else QAccessibleWidget::doAction(actionName);
  }

 private:
  PreviewPicture* Picture() const { return static_cast<PreviewPicture*>(widget()); }
};

QAccessibleInterface* PreviewAccessible(const QString& className, QObject* object) {
  if (object && object->isWidgetType() && className == QLatin1String(PreviewPicture::staticMetaObject.className()))
    return new PictureAccessible(static_cast<PreviewPicture*>(object));
  return nullptr;
}

}  // namespace

PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactory(PreviewAccessible);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
}

void PreviewPicture::SetPicture(const QImage& picture) {
  picture_ = picture;
  updateGeometry();
  update();
}

void PreviewPicture::SetClickable(bool clickable) {
  clickable_ = clickable;
  if (clickable) setCursor(Qt::PointingHandCursor);
  else unsetCursor();
}

QSize PreviewPicture::sizeHint() const {
  if (picture_.isNull()) return {0, 0};
  return picture_.deviceIndependentSize().toSize() + QSize(2 * kBorder, 2 * kBorder);
}

QSize PreviewPicture::minimumSizeHint() const {
  if (picture_.isNull()) return {0, 0};
  return {sizeHint().width(), 2 * kBorder + 1};
}

QRect PreviewPicture::PageRect() const {
  if (picture_.isNull()) return {};
  const QRect inside = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
  QSize page = picture_.deviceIndependentSize().toSize();
  if (page.width() > inside.width() || page.height() > inside.height()) page.scale(inside.size(), Qt::KeepAspectRatio);
  // Centred across, at the top.
  return QRect(QPoint(inside.left() + (inside.width() - page.width()) / 2, inside.top()), page);
}

void PreviewPicture::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  const QRect page = PageRect();
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(page, picture_);
  painter.setPen(QPen(palette().color(QPalette::Mid), kBorder));
  painter.drawRect(page.adjusted(-kBorder, -kBorder, 0, 0));
}

void PreviewPicture::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton && PageRect().contains(event->position().toPoint());
  QWidget::mousePressEvent(event);
}

void PreviewPicture::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && PageRect().contains(event->position().toPoint());
  pressed_ = false;
  if (click && clickable_) emit clicked();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace app
