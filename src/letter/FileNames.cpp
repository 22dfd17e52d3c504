#include "FileNames.h"

namespace letter {

QString SuggestedFileName(const QString& senderName) {
  QString name = senderName + QStringLiteral(" cover letter");
  name.replace(u'/', u'-');
  // The save dialog takes a double quote for the start or end of one of
  // several names, and would save under a part of the name it shows.
  name.replace(u'"', u'\'');
  return name;
}

QString WithExtension(const QString& path, const QString& extension) {
  // The file's own name starts after the last '/'. A backslash or a colon is
  // an ordinary character in a Linux file name, but no extension holds one
  // either, so a dot before them doesn't begin an extension.
  qsizetype boundary = -1;
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    const QChar c = path.at(i);
    if (c == u'.' || c == u'/' || c == u'\\' || c == u':') {
      boundary = i;
      break;
    }
  }
  const bool isExtension = boundary > 0 && path.at(boundary) == u'.' &&
                           path.at(boundary - 1) != u'/' &&
                           !path.mid(boundary + 1).contains(u' ');
  return isExtension ? path.left(boundary) + extension : path + extension;
}

}  // namespace letter
