#include "app/PreviewTexts.h"

#include <QFileInfo>
#include <QStringList>

namespace app {

namespace {

QString Counted(int n, const char* one, const char* many) {
  return QString::number(n) + u' ' + QLatin1String(n == 1 ? one : many);
}

}  // namespace

PreviewTexts TextsOf(const letter::LetterPreview& preview) {
  QStringList parts;
  if (preview.pages && *preview.pages > 0) {
    QString pages = Counted(*preview.pages, "page", "pages");
    if (*preview.pages > 1) pages += QStringLiteral(" — a cover letter usually fits on one");
    parts << pages;
  }
  if (preview.words && *preview.words >= 0) parts << Counted(*preview.words, "word", "words");
  QStringList names;
  for (const QString& file : {preview.wordFile, preview.pdfFile}) {
    if (!file.isEmpty()) names << QFileInfo(file).fileName();
  }
  parts << (names.isEmpty() ? QStringLiteral("Not saved")
                            : QStringLiteral("Saved: ") + names.join(QStringLiteral(", ")));
  PreviewTexts texts;
  texts.line = parts.join(QStringLiteral(" · "));
  texts.spokenLine = parts.join(QStringLiteral(". ")) + u'.';
  texts.target = preview.pdfFile.isEmpty() ? preview.wordFile : preview.pdfFile;
  if (!texts.target.isEmpty()) texts.opens = QStringLiteral("Opens ") + QFileInfo(texts.target).fileName();
  return texts;
}

}  // namespace app
