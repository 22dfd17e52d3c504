#include "app/Dialogs.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace app {

namespace {

QWidget* Owner() { return QApplication::activeWindow(); }

}  // namespace

void ProgramMessageBox::Show(const QString& text) {
  BusyPointer::Pause pause;
  QMessageBox box(QMessageBox::NoIcon, kTitle, text, QMessageBox::Ok, Owner());
  box.exec();
}

void ShowErrorBox(const QString& text) {
  BusyPointer::Pause pause;
  QMessageBox box(QMessageBox::Critical, kTitle, text, QMessageBox::Ok, Owner());
  box.exec();
}

FileSaveDialog::FileSaveDialog(QWidget* owner) : dialog_(new QFileDialog(owner)) {
  dialog_->setObjectName(QStringLiteral("SaveDialog"));
  dialog_->setAcceptMode(QFileDialog::AcceptSave);
  dialog_->setFileMode(QFileDialog::AnyFile);
  dialog_->setOption(QFileDialog::DontConfirmOverwrite, true);
  SetDefaultExt(defaultExt_);
}

// The dialog belongs to its owner window and goes with it.
FileSaveDialog::~FileSaveDialog() = default;

void FileSaveDialog::SetDefaultExt(const QString& extension) {
  defaultExt_ = extension;
  QString suffix = extension;
  if (suffix.startsWith(u'.')) suffix.remove(0, 1);
  dialog_->setDefaultSuffix(suffix);
}

void FileSaveDialog::SetFilter(const QString& filter) {
  filter_ = filter;
  const QStringList filters = NameFilters(filter);
  dialog_->setNameFilters(filters.isEmpty() ? QStringList{} : filters);
}

QStringList FileSaveDialog::NameFilters(const QString& filter) {
  QStringList result;
  const QStringList parts = filter.split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList masks;
    for (QString mask : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      mask = mask.trimmed();
      // ".docx" stands for every file with that extension.
      if (mask.startsWith(u'.')) mask.prepend(u'*');
      masks << mask;
    }
    result << QStringLiteral("%1 (%2)").arg(parts[i], masks.join(u' '));
  }
  return result;
}

bool FileSaveDialog::Execute() {
  if (!fileName_.isEmpty()) {
    const QFileInfo info(fileName_);
    if (info.isAbsolute()) dialog_->setDirectory(info.absolutePath());
    dialog_->selectFile(info.isAbsolute() ? info.fileName() : fileName_);
  }
  if (dialog_->exec() != QDialog::Accepted) return false;
  const QStringList chosen = dialog_->selectedFiles();
  if (chosen.isEmpty()) return false;
  fileName_ = chosen.front();
  return true;
}

int BusyPointer::depth_ = 0;

BusyPointer::BusyPointer() {
  ++depth_;
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer() {
  --depth_;
  QApplication::restoreOverrideCursor();
}

BusyPointer::Pause::Pause() {
  if (depth_ > 0 && QApplication::overrideCursor()) {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    paused_ = true;
  }
}

BusyPointer::Pause::~Pause() {
  if (paused_) QApplication::restoreOverrideCursor();
}

}  // namespace app
