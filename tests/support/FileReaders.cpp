#include "FileReaders.h"

#include "Printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace testsupport {

QByteArray ToolOutput(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    ADD_FAILURE() << program.toStdString() << " " << arguments.join(u' ').toStdString()
                  << " failed: " << process.readAllStandardError().toStdString();
    return {};
  }
  return process.readAllStandardOutput();
}

QByteArray DocumentXml(const QString& docx) {
  return ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), docx, QStringLiteral("word/document.xml")});
}

std::vector<DocxParagraph> DocxParagraphs(const QString& docx) {
  const QByteArray xml = DocumentXml(docx);
  std::vector<DocxParagraph> paragraphs;
  QXmlStreamReader reader(xml);
  bool inParagraphProperties = false;
  bool inRun = false;
  QString runFont;
  double runSize = 0;
  QString runText;
  while (!reader.atEnd()) {
    reader.readNext();
    const auto name = reader.name();
    const auto attribute = [&reader](const char* attributeName) {
      return reader.attributes()
          .value(QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main"),
                 QLatin1String(attributeName))
          .toString();
    };
    if (reader.isStartElement()) {
      if (name == u"p") {
        paragraphs.emplace_back();
      } else if (name == u"pPr") {
        inParagraphProperties = true;
      } else if (name == u"bidi" && inParagraphProperties) {
        const QString value = attribute("val");
        paragraphs.back().rightToLeft = value != u"0" && value != u"false";
      } else if (name == u"jc" && inParagraphProperties) {
        paragraphs.back().alignment = attribute("val");
      } else if (name == u"spacing" && inParagraphProperties && !attribute("line").isEmpty()) {
        paragraphs.back().lineRule = attribute("lineRule");
        paragraphs.back().spacingPercent = static_cast<int>(std::lround(attribute("line").toDouble() * 100.0 / 240.0));
      } else if (name == u"r") {
        inRun = true;
        runFont.clear();
        runSize = 0;
        runText.clear();
      } else if (name == u"rFonts" && inRun) {
        // One name where the run's text has the same font in every script
        // kind; "Western/Asian/complex" where it hasn't.
        const QStringList fonts{attribute("ascii"), attribute("eastAsia"), attribute("cs")};
        runFont = fonts.count(fonts[0]) == 3 ? fonts[0] : fonts.join(u'/');
      } else if (name == u"sz" && inRun) {
        runSize = attribute("val").toDouble() / 2.0;
      } else if (name == u"t" && inRun) {
        runText += reader.readElementText();
      } else if (name == u"br" && inRun) {
        runText += u'\n';
      } else if (name == u"tab" && inRun && !inParagraphProperties) {
        runText += u'\t';
      }
    } else if (reader.isEndElement()) {
      if (name == u"pPr") {
        inParagraphProperties = false;
      } else if (name == u"r" && inRun) {
        inRun = false;
        if (!runText.isEmpty() && !paragraphs.empty()) {
          paragraphs.back().text += runText;
          paragraphs.back().fonts << runFont;
          paragraphs.back().sizes << runSize;
        }
      }
    }
  }
  if (reader.hasError())
    ADD_FAILURE() << "document.xml of " << docx.toStdString() << ": " << reader.errorString().toStdString();
  return paragraphs;
}

QString DocxText(const QString& docx) {
  QStringList texts;
  for (const DocxParagraph& p : DocxParagraphs(docx)) texts << p.text;
  return texts.join(u'\n');
}

namespace {

// The attributes of the first element of that name in one of the
// document's parts.
QXmlStreamAttributes FirstElement(const QString& docx, const QString& part, QStringView element) {
  QXmlStreamReader reader(ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), docx, part}));
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element) return reader.attributes();
  }
  ADD_FAILURE() << "no " << element.toString().toStdString() << " in " << part.toStdString() << " of "
                << docx.toStdString();
  return {};
}

QString W(const QXmlStreamAttributes& attributes, const char* name) {
  return attributes
      .value(QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main"), QLatin1String(name))
      .toString();
}

}  // namespace

QStringList DocxDefaultLanguages(const QString& docx) {
  const QXmlStreamAttributes lang = FirstElement(docx, QStringLiteral("word/styles.xml"), u"lang");
  return {W(lang, "val"), W(lang, "eastAsia"), W(lang, "bidi")};
}

QMargins DocxPageMargins(const QString& docx) {
  const QXmlStreamAttributes margins = FirstElement(docx, QStringLiteral("word/document.xml"), u"pgMar");
  return QMargins(W(margins, "left").toInt(), W(margins, "top").toInt(), W(margins, "right").toInt(),
                  W(margins, "bottom").toInt());
}

QMap<QString, int> DocxStatistics(const QString& docx) {
  QXmlStreamReader reader(
      ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), docx, QStringLiteral("docProps/app.xml")}));
  QMap<QString, int> statistics;
  while (reader.readNextStartElement()) {
    const QString name = reader.name().toString();
    if (name == u"Properties") continue;
    const QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
    if (name == u"Pages" || name == u"Words" || name == u"Paragraphs") statistics[name] = text.toInt();
  }
  return statistics;
}

QMap<QString, QString> DocxCustomProperties(const QString& docx) {
  QMap<QString, QString> properties;
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), docx, QStringLiteral("docProps/custom.xml")});
  if (!unzip.waitForFinished(120000)) ADD_FAILURE() << "unzip of " << docx.toStdString() << " did not end";
  // unzip says 11 when custom.xml isn't there: a document with no custom
  // properties.
  if (unzip.exitCode() == 11) return properties;
  if (unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
    ADD_FAILURE() << "unzip of " << docx.toStdString() << " failed: " << unzip.readAllStandardError().toStdString();
    return properties;
  }
  const QString vt = QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes");
  QXmlStreamReader reader(unzip.readAllStandardOutput());
  QString name;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (reader.name() == u"property") {
      name = reader.attributes().value(QStringLiteral("name")).toString();
    } else if (reader.namespaceUri() == vt && reader.name() == u"lpwstr") {
      if (properties.contains(name)) ADD_FAILURE() << "custom.xml holds " << name.toStdString() << " twice";
      properties.insert(name, reader.readElementText());
    }
  }
  if (reader.hasError())
    ADD_FAILURE() << "custom.xml of " << docx.toStdString() << ": " << reader.errorString().toStdString();
  return properties;
}

letter::FormValues StoredFormOf(letter::FormValues values) {
  for (QString* text : {&values.name, &values.address, &values.telephone, &values.employerName, &values.businessName,
                        &values.businessAddress, &values.businessTelephone, &values.memoText})
    *text = letter::StorableText(*text);
  return values;
}

DocxCore DocxCoreProperties(const QString& docx) {
  const QByteArray xml =
      ToolOutput(QStringLiteral("unzip"), {QStringLiteral("-p"), docx, QStringLiteral("docProps/core.xml")});
  const QString dc = QStringLiteral("http://purl.org/dc/elements/1.1/");
  DocxCore core;
  QXmlStreamReader reader(xml);
  while (reader.readNextStartElement()) {
    if (reader.namespaceUri() != dc) {
      if (reader.name() != u"coreProperties") reader.skipCurrentElement();
      continue;
    }
    const QString name = reader.name().toString();
    const QString text = reader.readElementText();
    if (name == u"title") core.title = text;
    else if (name == u"creator") core.creator = text;
    else if (name == u"language") core.language = text;
  }
  if (reader.hasError())
    ADD_FAILURE() << "core.xml of " << docx.toStdString() << ": " << reader.errorString().toStdString();
  return core;
}

QString PdfText(const QString& pdf) {
  return QString::fromUtf8(ToolOutput(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
}

QStringList PdfLines(const QString& pdf) {
  QStringList lines;
  for (const QString& line : PdfText(pdf).split(u'\n')) {
    const QString trimmed = line.trimmed().remove(u'\f');
    if (!trimmed.isEmpty()) lines << trimmed;
  }
  return lines;
}

int PdfPages(const QString& pdf) {
  bool ok = false;
  const int pages = PdfInfo(pdf).value(QStringLiteral("Pages")).toInt(&ok);
  return ok ? pages : -1;
}

QMap<QString, QString> PdfInfo(const QString& pdf) {
  QMap<QString, QString> fields;
  const QString info =
      QString::fromUtf8(ToolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf}));
  for (const QString& line : info.split(u'\n')) {
    const qsizetype colon = line.indexOf(u':');
    if (colon > 0) fields.insert(line.left(colon), line.mid(colon + 1).trimmed());
  }
  return fields;
}

QString PdfMetadata(const QString& pdf) {
  return QString::fromUtf8(ToolOutput(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                                  QStringLiteral("-custom"), pdf}) +
                           ToolOutput(QStringLiteral("pdfinfo"),
                                      {QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-meta"), pdf}));
}

QByteArray PdfContent(const QString& pdf) {
  QFile file(pdf);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << pdf.toStdString() << ": " << file.errorString().toStdString();
    return {};
  }
  const QByteArray bytes = file.readAll();
  // Each stream's data runs from the line end after "stream" to
  // "endstream"; one that inflates is a zlib stream, which qUncompress reads
  // after the length it is told to expect (a guess: it grows as needed).
  QByteArray content;
  qsizetype at = 0;
  for (qsizetype stream; (stream = bytes.indexOf("stream", at)) >= 0;) {
    qsizetype data = stream + 6;
    if (bytes.mid(data, 2) == "\r\n") {
      data += 2;
    } else if (bytes.mid(data, 1) == "\n") {
      data += 1;
    } else {
      content += bytes.mid(at, data - at);  // "endstream", or "stream" in some text
      at = data;
      continue;
    }
    const qsizetype end = bytes.indexOf("endstream", data);
    if (end < 0) break;
    content += bytes.mid(at, data - at);
    const QByteArray raw = bytes.mid(data, end - data);
    QByteArray sized(4, '\0');
    qToBigEndian(static_cast<quint32>(std::min<qsizetype>(raw.size() * 4, 1 << 30)), sized.data());
    const QByteArray inflated = raw.startsWith('x') ? qUncompress(sized + raw) : QByteArray();
    content += inflated.isEmpty() ? raw : inflated;
    at = end;
  }
  return content + bytes.mid(at);
}

bool PdfHolds(const QByteArray& content, const QString& text) {
  QByteArray utf16;
  for (const QChar c : text) {
    utf16 += static_cast<char>(c.unicode() >> 8);
    utf16 += static_cast<char>(c.unicode() & 0xff);
  }
  const QByteArray hex = utf16.toHex();
  const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
  return (latin1 && content.contains(text.toLatin1())) || content.contains(text.toUtf8()) || content.contains(utf16) ||
         content.contains(hex) || content.contains(hex.toUpper());
}

FilesInfo ReadFilesInfo(const QString& docx, const QString& pdf) {
  const DocxCore core = DocxCoreProperties(docx);
  const QMap<QString, QString> info = PdfInfo(pdf);
  return {core.title,
          core.creator,
          core.language,
          info.value(QStringLiteral("Title")),
          info.value(QStringLiteral("Author")),
          info.value(QStringLiteral("Tagged"))};
}

FilesInfo TaggedFilesInfo(const QString& title, const QString& author, const QString& language) {
  return {title, author, language, title, author, QStringLiteral("yes")};
}

void PrintTo(const FilesInfo& info, std::ostream* out) {
  *out << "docx title " << Quoted(info.docxTitle).toStdString() << ", creator "
       << Quoted(info.docxCreator).toStdString() << ", language " << Quoted(info.docxLanguage).toStdString()
       << "; pdf title " << Quoted(info.pdfTitle).toStdString() << ", author " << Quoted(info.pdfAuthor).toStdString()
       << ", tagged " << Quoted(info.pdfTagged).toStdString();
}

QSizeF PdfPageSize(const QString& pdf) {
  const QString info = QString::fromUtf8(ToolOutput(QStringLiteral("pdfinfo"), {pdf}));
  const auto match = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                        QRegularExpression::MultilineOption)
                         .match(info);
  return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

}  // namespace testsupport
