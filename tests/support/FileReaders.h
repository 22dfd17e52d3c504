#pragma once
// The files the engine wrote, read back by readers of their own: a Word
// document's paragraphs from its word/document.xml, its own title, author
// and language from docProps/core.xml and its custom properties from
// docProps/custom.xml (unzip), a PDF's text and what it says of itself
// (poppler's pdftotext and pdfinfo) and every text it stores (its streams
// inflated here). A reader that fails fails the test and gives nothing.

#include "letter/StoredForm.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <ostream>
#include <vector>

namespace testsupport {

// What a program prints on its standard output, run to its end (within two
// minutes) with a zero exit code.
QByteArray ToolOutput(const QString& program, const QStringList& arguments);

// One paragraph of a Word document as its document.xml has it.
struct DocxParagraph {
  QString text;                                // of its runs; w:br as "\n", w:tab as "\t"
  QString alignment = QStringLiteral("left");  // w:jc, "left" when none is given
  bool rightToLeft = false;                    // w:bidi
  int spacingPercent = 100;                    // w:spacing w:line, in percent of single spacing
  std::optional<QString> lineRule;             // w:spacing w:lineRule, where a w:line is given
  QStringList fonts;                           // of each run with text; "Western/Asian/complex" where they differ
  QList<double> sizes;                         // points, of each run with text
};

// word/document.xml of a Word document.
QByteArray DocumentXml(const QString& docx);
std::vector<DocxParagraph> DocxParagraphs(const QString& docx);
// The paragraphs' texts joined by "\n".
QString DocxText(const QString& docx);

// The default languages of a Word document's text, for Western, Asian and
// complex scripts (w:docDefaults' w:lang: w:val, w:eastAsia, w:bidi).
QStringList DocxDefaultLanguages(const QString& docx);
// The page's margins, in twentieths of a point (the first w:pgMar).
QMargins DocxPageMargins(const QString& docx);

// The statistics a Word document stores of itself in docProps/app.xml
// (file managers and word processors show them): "Pages", "Words",
// "Paragraphs", those it has.
QMap<QString, int> DocxStatistics(const QString& docx);

// A Word document's custom text properties (docProps/custom.xml's
// properties that hold a vt:lpwstr), by name; none when it has no custom.xml.
QMap<QString, QString> DocxCustomProperties(const QString& docx);

// The form a Word document keeps of these values, as it reads back: each
// text as StorableText keeps it.
letter::FormValues StoredFormOf(letter::FormValues values);

// What a Word document's docProps/core.xml says of it.
struct DocxCore {
  QString title;     // dc:title
  QString creator;   // dc:creator
  QString language;  // dc:language
};
DocxCore DocxCoreProperties(const QString& docx);

QString PdfText(const QString& pdf);
// The PDF's text lines in order, each trimmed, blank ones left out.
QStringList PdfLines(const QString& pdf);
int PdfPages(const QString& pdf);
// pdfinfo's fields by name ("Title", "Author", "Tagged", "Pages"), each value
// trimmed; a field the PDF doesn't have is missing.
QMap<QString, QString> PdfInfo(const QString& pdf);

// What a PDF says of itself: every entry of its document information
// (pdfinfo -custom, the entries of its own kinds too) and its XMP metadata
// (pdfinfo -meta), as text.
QString PdfMetadata(const QString& pdf);
// The PDF's bytes, each of its compressed (Flate) streams inflated where it
// stands: what holds every text the file stores.
QByteArray PdfContent(const QString& pdf);
// Whether the content holds the text in any of the forms a PDF writes a text
// in: Latin-1 or UTF-8, UTF-16BE, or UTF-16BE in hexadecimal digits (either
// case).
bool PdfHolds(const QByteArray& content, const QString& text);

// What a Word document and a PDF of one letter say of themselves.
struct FilesInfo {
  QString docxTitle, docxCreator, docxLanguage;
  QString pdfTitle, pdfAuthor, pdfTagged;  // "" where the PDF has no such field
  friend bool operator==(const FilesInfo&, const FilesInfo&) = default;
};
FilesInfo ReadFilesInfo(const QString& docx, const QString& pdf);
// What both files of a letter with this title and author say, in this
// language, the PDF tagged.
FilesInfo TaggedFilesInfo(const QString& title, const QString& author, const QString& language);
void PrintTo(const FilesInfo& info, std::ostream* out);
// The first page's size in points, as pdfinfo gives it; empty when it can't.
QSizeF PdfPageSize(const QString& pdf);

}  // namespace testsupport
