#include "LetterBodies.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace bench {

namespace {

const char* const kWords[] = {
    "experience", "team",    "project", "delivered", "customers", "improved", "quality",
    "role",       "skills",  "design",  "testing",   "software",  "planning", "results",
    "I",          "have",    "with",    "and",       "the",       "for",      "my",
    "to",         "a",       "in",      "of",        "our",       "as",       "which"};

}  // namespace

QString Words(int count, int seed) {
  QString s;
  for (int i = 0; i < count; ++i) {
    if (i) s += u' ';
    s += QLatin1String(kWords[(i * 7 + seed * 3) % std::size(kWords)]);
  }
  return s;
}

QString OrdinaryMemo() {
  QStringList paragraphs;
  paragraphs << QStringLiteral("Dear Ms Reed,") << Words(70, 1) + u'.' << Words(90, 2) + u'.'
             << Words(80, 3) + u'.';
  return paragraphs.join(QStringLiteral("\r\n"));
}

QString SizedMemo(int chars) {
  QStringList paragraphs;
  int total = 0;
  for (int p = 0; total < chars; ++p) {
    QString para = Words(100, p);
    para.truncate(std::min<qsizetype>(para.size(), chars - total));
    total += para.size() + 2;
    paragraphs << para;
  }
  return paragraphs.join(QStringLiteral("\r\n"));
}

QString LinesMemo(int count) {
  QStringList lines;
  for (int i = 0; i < count; ++i)
    lines << QStringLiteral("Line %1: ").arg(i + 1, 5, 10, QLatin1Char('0')) + Words(5, i);
  return lines.join(QStringLiteral("\r\n"));
}

QString SizeName(int bytes) {
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return QString::number(bytes >> 20) + "MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return QString::number(bytes >> 10) + "KB";
  return QString::number(bytes) + "B";
}

}  // namespace bench
