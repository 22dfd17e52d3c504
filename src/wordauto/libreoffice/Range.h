#pragma once
// A Word range of a document, held as two positions (see Document.h for how
// they map onto Writer's text).

#include "wordauto/libreoffice/Document.h"
#include "wordauto/libreoffice/WordLayer.h"

#include <com/sun/star/uno/Any.hxx>

#include <memory>
#include <utility>
#include <vector>

namespace lo {

class RangeImpl : public wordauto::Range, public std::enable_shared_from_this<RangeImpl> {
 public:
  RangeImpl(std::shared_ptr<DocumentImpl> document, int start, int end);

  QString Text() override;
  void SetText(const QString& text) override;
  std::int32_t Start() override;
  void SetStart(std::int32_t position) override;
  std::int32_t End() override;
  void SetEnd(std::int32_t position) override;
  void InsertParagraphAfter() override;
  std::shared_ptr<wordauto::Font> Font() override;
  std::shared_ptr<wordauto::ParagraphFormat> ParagraphFormat() override;
  void Select() override {
    document_->Call([] {});
  }

  // Character settings: what the range covers; an empty range's paragraph.
  void SetCharacter(const DocumentImpl::Settings& values);
  css::uno::Any Character(const char* name, bool* mixed);
  // Paragraph settings: every paragraph the range touches.
  void SetParagraph(const char* name, const css::uno::Any& value);
  css::uno::Any Paragraph(const char* name, bool* mixed);

 private:
  // Keeps the positions inside the document: at most one past the final
  // mark's position, start not after end, and an empty range never after the
  // final mark (it then lies before it, in the last paragraph).
  void Normalize();
  bool CoversFinalMark() const { return end_ == document_->Length() + 1; }
  // The paragraphs that hold the range's positions are those from its start
  // to this one: a range that ends just after a paragraph mark does not
  // touch the paragraph after it.
  int LastParagraphPosition() const;
  // Whether those are one paragraph, an empty one.
  bool InOneEmptyParagraph() const;
  // Selects them.
  void SelectParagraphs();
  // The value of a setting of what the cursor selects, and whether it is
  // mixed. A collapsed selection lies at one place, whose settings are never
  // mixed: its state is not asked for.
  css::uno::Any Selected(const char* name, bool* mixed, bool collapsed);

  std::shared_ptr<DocumentImpl> document_;
  int start_;
  int end_;
  // Character settings made on the empty range, for the text written there;
  // forgotten when the range is moved.
  DocumentImpl::Settings pending_;
};

}  // namespace lo
