#include "LetterBodies.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace bench {

namespace {

const char* const kWords[] = {"experience", "team",   "project", "delivered", "customers", "improved", "quality",
                              "role",       "skills", "design",  "testing",   "software",  "planning", "results",
                              "I",          "have",   "with",    "and",       "the",       "for",      "my",
                              "to",         "a",      "in",      "of",        "our",       "as",       "which"};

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
  paragraphs << QStringLiteral("Dear Ms Reed,") << Words(70, 1) + u'.' << Words(90, 2) + u'.' << Words(80, 3) + u'.';
  return paragraphs.join(QStringLiteral("\r\n"));
}

QString WrittenMemo() {
  return QStringLiteral(
      "Dear Ms Reed,\r\n"
      "I am writing to apply for the position of Senior Software Engineer that your company advertised "
      "on its website last week. With more than eight years of experience in designing, building and "
      "testing desktop applications, I believe I would be a valuable addition to your development team, "
      "and I would welcome the chance to contribute to the products your customers rely on.\r\n"
      "In my current role at Northwind Systems I lead a small group of developers who maintain a "
      "document processing suite used by several thousand offices. Over the past two years we have "
      "reduced the number of reported defects by almost half, mostly by introducing automated tests, "
      "careful code reviews and a release process that catches problems early. I have also mentored "
      "junior colleagues, planned our work with the product managers, and recieved praise from clients "
      "for the reliabilty of the software we delivered on schedule.\r\n"
      "What attracts me to your company is its reputation for quality and its focus on tools that make "
      "ordinary work easier. I enjoy solving difficult problems, explaining technical decisions in plain "
      "language, and working closely with people whose skills differ from my own. I am confident that "
      "my experiance with user interfaces, performance tuning and cross-platform builds would help your "
      "team meet its goals.\r\n"
      "Thank you for considering my application. I would be glad to discuss how I could support your "
      "plans, and I look foward to hearing from you at your convenience.");
}

QString SizedMemo(int chars) {
  QStringList paragraphs;
  int total = 0;
  for (int p = 0; total < chars; ++p) {
    QString para = Words(100, p);
    para.truncate(std::min<qsizetype>(para.size(), chars - total));
    total += static_cast<int>(para.size()) + 2;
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
