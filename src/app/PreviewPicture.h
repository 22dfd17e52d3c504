#pragma once
// The picture of the letter's first page on the confirmation page.

#include <QImage>
#include <QWidget>

namespace app {

// A page's picture inside a thin border, drawn at its own size, or smaller,
// keeping its shape, where its place is too small. While it has somewhere to
// go, a click on it is reported, and the pointer shows it. Screen readers
// hear it as a graphic, by its accessible name and description, and can
// press it then.
class PreviewPicture : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewPicture(QWidget* parent = nullptr);

  // A null picture: nothing shown, no size asked for.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  void SetClickable(bool clickable);
  bool Clickable() const { return clickable_; }
  // Where the page is drawn, its border outside it.
  QRect PageRect() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
  bool clickable_ = false;
  bool pressed_ = false;
};

}  // namespace app
