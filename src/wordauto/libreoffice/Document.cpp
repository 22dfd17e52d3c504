#include "wordauto/libreoffice/Document.h"

#include "wordauto/libreoffice/Application.h"
#include "wordauto/libreoffice/DocumentProperties.h"
#include "wordauto/libreoffice/Filters.h"
#include "wordauto/libreoffice/Range.h"
#include "wordauto/libreoffice/WordArguments.h"
#include "wordauto/libreoffice/WriterText.h"

#include <QDir>
#include <QFileInfo>

#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/util/XCloseable.hpp>

#include <algorithm>

namespace lo {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using wordauto::OleVariant;
using wordauto::WordError;

DocumentImpl::DocumentImpl(std::shared_ptr<Session> session, Reference<css::lang::XComponent> component)
    : session_(std::move(session)), component_(std::move(component)) {
  const Reference<css::text::XTextDocument> document(component_, UNO_QUERY_THROW);
  text_ = document->getText();
  cursor_ = text_->createTextCursor();
}

std::shared_ptr<wordauto::Range> DocumentImpl::Range(const OleVariant& Start, const OleVariant& End) {
  return Call([&] {
    const int start = Position(Start, 0, "Start");
    const int end = Position(End, Length() + 1, "End");
    if (start > end)
      throw WordError(QStringLiteral("Document.Range: Start %1 is after End %2").arg(start).arg(end));
    return std::shared_ptr<wordauto::Range>(std::make_shared<RangeImpl>(shared_from_this(), start, end));
  });
}

std::shared_ptr<wordauto::DocumentProperty> DocumentImpl::BuiltInDocumentProperties(const OleVariant& Index) {
  return Call([&] { return BuiltInProperty(shared_from_this(), Index); });
}

void DocumentImpl::Select(int a, int b) {
  // Each end is reached from the nearer end of the document, so that work at
  // the end of a long document costs no walk over all of it.
  const int total = Steps(Length());
  const int sa = Steps(a);
  const int sb = Steps(b);
  const auto moveTo = [&](int steps) {
    if (steps <= total - steps) {
      cursor_->gotoStart(false);
      MoveCursor(cursor_, steps, false);
    } else {
      cursor_->gotoEnd(false);
      MoveCursor(cursor_, -(total - steps), false);
    }
  };
  if (std::min(sa, total - sa) <= std::min(sb, total - sb)) {
    moveTo(sa);
    MoveCursor(cursor_, sb - sa, true);
  } else {
    moveTo(sb);
    MoveCursor(cursor_, -(sb - sa), true);
  }
}

int DocumentImpl::Steps(int position) const {
  return surrogates_ ? CursorSteps(text_copy_, position) : position;
}

void DocumentImpl::Replace(int a, int b, const QString& text) {
  Select(a, b);
  cursor_->setString(ToOU(text));
  text_copy_.replace(a, b - a, text);
  if (!surrogates_) {
    surrogates_ = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
  }
}

Reference<css::beans::XPropertySet> DocumentImpl::ParagraphAt(int position) {
  Select(position, position);
  const Reference<css::container::XEnumerationAccess> access(cursor_, UNO_QUERY_THROW);
  const Reference<css::container::XEnumeration> paragraphs = access->createEnumeration();
  return Reference<css::beans::XPropertySet>(paragraphs->nextElement(), UNO_QUERY_THROW);
}

void DocumentImpl::SaveAs(const OleVariant& FileName, const OleVariant& FileFormat, const OleVariant& LockComments,
                          const OleVariant& Password, const OleVariant& AddToRecentFiles,
                          const OleVariant& WritePassword, const OleVariant& ReadOnlyRecommended,
                          const OleVariant& EmbedTrueTypeFonts, const OleVariant& SaveNativePictureFormat,
                          const OleVariant& SaveFormsData, const OleVariant& SaveAsAOCELetter,
                          const OleVariant& Encoding, const OleVariant& InsertLineBreaks,
                          const OleVariant& AllowSubstitutions, const OleVariant& LineEnding,
                          const OleVariant& AddBiDiMarks) {
  Call([&] {
    RequireOmitted({{"LockComments", &LockComments},
                    {"Password", &Password},
                    {"AddToRecentFiles", &AddToRecentFiles},
                    {"WritePassword", &WritePassword},
                    {"ReadOnlyRecommended", &ReadOnlyRecommended},
                    {"EmbedTrueTypeFonts", &EmbedTrueTypeFonts},
                    {"SaveNativePictureFormat", &SaveNativePictureFormat},
                    {"SaveFormsData", &SaveFormsData},
                    {"SaveAsAOCELetter", &SaveAsAOCELetter},
                    {"Encoding", &Encoding},
                    {"InsertLineBreaks", &InsertLineBreaks},
                    {"AllowSubstitutions", &AllowSubstitutions},
                    {"LineEnding", &LineEnding},
                    {"AddBiDiMarks", &AddBiDiMarks}},
                   "Document.SaveAs");
    if (!FileName.IsText() || FileName.ToText().isEmpty())
      throw WordError(QStringLiteral("Document.SaveAs: the file name must be a path, not %1")
                          .arg(FileName.Describe()));
    QString filter;
    if (FileFormat.IsEmpty()) {
      filter = DefaultFilter(*session_);
    } else if (FileFormat.IsInt() && FileFormat.ToInt() == wordauto::wdFormatPDF) {
      filter = QLatin1String(kPdfFilter);
    } else {
      throw WordError(QStringLiteral("Document.SaveAs: the file format %1 is not offered")
                          .arg(FileFormat.Describe()));
    }
    // A lone surrogate can't be a file name's character: the URL would carry
    // it as bytes that are no UTF-8, a name that no program can show or
    // address again. It becomes U+FFFD, as in the text.
    const QFileInfo file(WholePairs(FileName.ToText()));
    // The engine makes missing folders on its way to the file; a folder that
    // is gone (removed after the user chose it) is a failure instead, as it
    // is for any word processor.
    if (!file.absoluteDir().exists())
      throw WordError(QStringLiteral("Document.SaveAs: the folder %1 does not exist").arg(file.absolutePath()));
    // A copy is written; the document stays as it was, attached to no file.
    const Reference<css::frame::XStorable> storable(component_, UNO_QUERY_THROW);
    // A PDF gets the PDF filter's settings; the Word formats take none.
    const bool pdf = filter == QLatin1String(kPdfFilter);
    const css::beans::PropertyValue values[] = {Property("FilterName", Any(ToOU(filter))),
                                                Property("Overwrite", Any(true)),
                                                Property("FilterData", pdf ? Any(PdfFilterData()) : Any())};
    const Sequence<css::beans::PropertyValue> properties(values, pdf ? 3 : 2);
    storable->storeToURL(ToOU(FileUrl(file.absoluteFilePath())), properties);
  }, Length());
}

void DocumentImpl::Close(const OleVariant& SaveChanges, const OleVariant& OriginalFormat,
                         const OleVariant& RouteDocument) {
  Call([&] {
    if (!IsDoNotSave(SaveChanges))
      throw WordError(QStringLiteral("Document.Close: SaveChanges %1 is not offered; only "
                                     "wdDoNotSaveChanges closes a document")
                          .arg(SaveChanges.Describe()));
    RequireOmitted({{"OriginalFormat", &OriginalFormat}, {"RouteDocument", &RouteDocument}},
                   "Document.Close");
    auto& open = session_->OpenDocuments();
    open.erase(std::remove(open.begin(), open.end(), shared_from_this()), open.end());
    CloseNow();
  });
}

void DocumentImpl::CloseNow() {
  if (closed_) return;
  closed_ = true;
  const Reference<css::util::XCloseable> closeable(component_, UNO_QUERY);
  if (closeable.is()) {
    closeable->close(true);
  } else {
    component_->dispose();
  }
}

}  // namespace lo
