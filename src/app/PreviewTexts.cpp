#include "app/PreviewTexts.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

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
  for (const letter::SavedFile& file : preview.saved) names << QFileInfo(file.path).fileName();
  parts << (names.isEmpty() ? QStringLiteral("Not saved")
                            : QStringLiteral("Saved: ") + names.join(QStringLiteral(", ")));
  PreviewTexts texts;
  texts.line = parts.join(QStringLiteral(" · "));
  texts.spokenLine = parts.join(QStringLiteral(". ")) + u'.';
  // What the picture shows is the letter drawn: a file that holds it so is
  // what it opens, else the first one saved.
  const auto drawn = std::find_if(preview.saved.begin(), preview.saved.end(),
                                  [](const letter::SavedFile& file) { return letter::FormatOf(file.format).drawn; });
  if (drawn != preview.saved.end()) {
    texts.target = drawn->path;
  } else if (!preview.saved.empty()) {
    texts.target = preview.saved.front().path;
  }
  if (!texts.target.isEmpty()) texts.opens = QStringLiteral("Opens ") + QFileInfo(texts.target).fileName();
  return texts;
}

}  // namespace app
