/*
 * Declares the Font and ParagraphFormat objects that a range hands out. Each holds the range by
 * shared ownership, which keeps the range alive. Every call reads or writes through the range at
 * that moment, and nothing is cached, so a later change to the range shows through.
 */
#pragma once
// A range's Font and ParagraphFormat: Word's settings as Writer's character
// and paragraph properties.

#include "wordauto/libreoffice/WordLayer.h"

#include <memory>

namespace lo {

class RangeImpl;

class FontImpl : public wordauto::Font {
 public:
  explicit FontImpl(std::shared_ptr<RangeImpl> range) : range_(std::move(range)) {}
  QString Name() override;
  void SetName(const QString& name) override;
  float Size() override;
  void SetSize(float points) override;

 private:
  std::shared_ptr<RangeImpl> range_;
};

class ParagraphFormatImpl : public wordauto::ParagraphFormat {
 public:
  explicit ParagraphFormatImpl(std::shared_ptr<RangeImpl> range) : range_(std::move(range)) {}
  std::int32_t Alignment() override;
  void SetAlignment(std::int32_t alignment) override;
  float LineSpacing() override;
  void SetLineSpacing(float points) override;

 private:
  std::shared_ptr<RangeImpl> range_;
};

}  // namespace lo
