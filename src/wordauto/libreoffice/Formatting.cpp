/*
 * Reads and writes a range's Font and ParagraphFormat settings, one Writer property at a time,
 * through the range. Each getter asks the range for the value together with a mixed flag. When the
 * covered text or paragraphs disagree, it returns Word's undefined value; otherwise it converts
 * Writer's value to Word's. Each setter first refuses input outside Word's range with a WordError,
 * then hands the range the converted value: font name and size go to the Western, Asian and
 * Complex properties alike.
 */
#include "wordauto/libreoffice/Formatting.h"

#include "wordauto/libreoffice/Range.h"
#include "wordauto/libreoffice/UnoRuntime.h"
#include "wordauto/libreoffice/WordToWriter.h"

namespace lo {

using css::uno::Any;
using wordauto::WordError;

QString FontImpl::Name() {
  bool mixed = false;
  const Any value = range_->Character("CharFontName", &mixed);
  rtl::OUString name;
  value >>= name;
  // A mixed range gives an empty name rather than the font of one of its portions.
  return mixed ? QString() : ToQ(name);
}

void FontImpl::SetName(const QString& name) {
  // A name of only spaces is refused, but the name is stored as given, untrimmed.
  if (name.trimmed().isEmpty()) throw WordError(QStringLiteral("Font.Name: a font name is needed"));
  // The font of the text in every script kind, as the size is.
  const Any font(ToOU(name));
  range_->SetCharacter({{"CharFontName", font}, {"CharFontNameAsian", font}, {"CharFontNameComplex", font}});
}

float FontImpl::Size() {
  bool mixed = false;
  const Any value = range_->Character("CharHeight", &mixed);
  float size = 0;
  value >>= size;
  return mixed ? kWdUndefinedPoints : size;
}

void FontImpl::SetSize(float points) {
  // Written negated so that NaN is refused too: every comparison with NaN is false.
  if (!(points >= 1.0f && points <= 1638.0f))
    throw WordError(QStringLiteral("Font.Size: %1 is not a size from 1 to 1638 points").arg(points));
  const Any size(points);
  range_->SetCharacter({{"CharHeight", size}, {"CharHeightAsian", size}, {"CharHeightComplex", size}});
}

std::int32_t ParagraphFormatImpl::Alignment() {
  bool mixed = false;
  const Any value = range_->Paragraph("ParaAdjust", &mixed);
  return mixed ? kWdUndefined : WordAlignment(value);
}

void ParagraphFormatImpl::SetAlignment(std::int32_t alignment) {
  const std::optional<Any> adjust = WriterAlignment(alignment);
  // An empty result means the value has no Writer alignment.
  if (!adjust) throw WordError(QStringLiteral("ParagraphFormat.Alignment: %1 is not an alignment").arg(alignment));
  range_->SetParagraph("ParaAdjust", *adjust);
}

float ParagraphFormatImpl::LineSpacing() {
  bool mixed = false;
  const Any value = range_->Paragraph("ParaLineSpacing", &mixed);
  if (mixed) return kWdUndefinedPoints;
  css::style::LineSpacing spacing;
  value >>= spacing;
  return WordLineSpacing(spacing);
}

void ParagraphFormatImpl::SetLineSpacing(float points) {
  // Set as Writer's proportional spacing, in percent of a single line.
  if (!(points > 0.0f && points <= 1584.0f))
    throw WordError(QStringLiteral("ParagraphFormat.LineSpacing: %1 is not a spacing in points").arg(points));
  range_->SetParagraph("ParaLineSpacing", Any(WriterLineSpacing(points)));
}

}  // namespace lo
