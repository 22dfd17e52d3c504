#pragma once
// A Word document over a Writer document.
//
// How a Word document maps onto Writer's text: Writer's whole-document
// cursor reads the paragraphs with a break between each two and none after
// the last, so a Word position is a Writer character position, and the final
// paragraph mark sits at Writer's text length (one past Writer's last
// position). Each document keeps a copy of its text as this layer wrote it
// (marks as "\r"); it gives the document's length without asking the engine
// and turns UTF-16 positions into the cursor moves that Writer counts in code
// points. Only this layer writes into its documents, so the copy stays true.

#include "wordauto/libreoffice/Session.h"
#include "wordauto/libreoffice/WordLayer.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>

#include <memory>

namespace lo {

class DocumentImpl : public wordauto::Document, public std::enable_shared_from_this<DocumentImpl> {
 public:
  DocumentImpl(std::shared_ptr<Session> session, css::uno::Reference<css::lang::XComponent> component);

  void Activate() override {
    Call([] {});
  }
  std::shared_ptr<wordauto::Range> Range(const wordauto::OleVariant& Start,
                                         const wordauto::OleVariant& End) override;
  std::shared_ptr<wordauto::DocumentProperty> BuiltInDocumentProperties(
      const wordauto::OleVariant& Index) override;
  void SaveAs(const wordauto::OleVariant& FileName, const wordauto::OleVariant& FileFormat,
              const wordauto::OleVariant& LockComments, const wordauto::OleVariant& Password,
              const wordauto::OleVariant& AddToRecentFiles, const wordauto::OleVariant& WritePassword,
              const wordauto::OleVariant& ReadOnlyRecommended, const wordauto::OleVariant& EmbedTrueTypeFonts,
              const wordauto::OleVariant& SaveNativePictureFormat, const wordauto::OleVariant& SaveFormsData,
              const wordauto::OleVariant& SaveAsAOCELetter, const wordauto::OleVariant& Encoding,
              const wordauto::OleVariant& InsertLineBreaks, const wordauto::OleVariant& AllowSubstitutions,
              const wordauto::OleVariant& LineEnding, const wordauto::OleVariant& AddBiDiMarks) override;
  void Close(const wordauto::OleVariant& SaveChanges, const wordauto::OleVariant& OriginalFormat,
             const wordauto::OleVariant& RouteDocument) override;
  // In Statistics.cpp.
  std::int32_t ComputeStatistics(std::int32_t Statistic,
                                 const wordauto::OleVariant& IncludeFootnotesAndEndnotes) override;

  // Closes the document unsaved; the session's end uses it too.
  void CloseNow();

  // A call of the session's, refused once the document is closed.
  template <typename F>
  auto Call(F&& f, qsizetype units = 0) -> decltype(f()) {
    if (closed_ && !session_->Ended()) throw wordauto::WordError(QStringLiteral("The document is closed"));
    return session_->Call(std::forward<F>(f), units);
  }

  // The document's length in positions, the final mark not counted.
  int Length() const { return static_cast<int>(text_copy_.size()); }
  const QString& TextCopy() const { return text_copy_; }

  // Selects Writer's text between the positions a <= b <= Length().
  void Select(int a, int b);
  const css::uno::Reference<css::text::XTextCursor>& Cursor() const { return cursor_; }
  // Replaces [a, b) with `text` (marks as "\r") and keeps the copy in step.
  void Replace(int a, int b, const QString& text);
  // The paragraph that holds the position.
  css::uno::Reference<css::beans::XPropertySet> ParagraphAt(int position);
  css::uno::Reference<css::text::XText> Text() const { return text_; }
  const css::uno::Reference<css::lang::XComponent>& Component() const { return component_; }

 private:
  // The cursor steps from the start to a position.
  int Steps(int position) const;

  std::shared_ptr<Session> session_;
  css::uno::Reference<css::lang::XComponent> component_;
  css::uno::Reference<css::text::XText> text_;
  css::uno::Reference<css::text::XTextCursor> cursor_;
  QString text_copy_;
  bool surrogates_ = false;
  bool closed_ = false;
};

}  // namespace lo
