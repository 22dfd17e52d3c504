/*
 * Converts paragraph alignment and line spacing between Word's values and Writer's ParaAdjust and
 * ParaLineSpacing, in both directions.
 */
#include "wordauto/libreoffice/WordToWriter.h"

#include "wordauto/libreoffice/WordLayer.h"

#include <com/sun/star/style/LineSpacingMode.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>

#include <cmath>

namespace lo {

// Only Word's left, center, right and justify have a Writer value; any other number gives nullopt.
std::optional<css::uno::Any> WriterAlignment(std::int32_t alignment) {
  css::style::ParagraphAdjust adjust;
  switch (alignment) {
    case wordauto::wdAlignParagraphLeft:
      adjust = css::style::ParagraphAdjust_LEFT;
      break;
    case wordauto::wdAlignParagraphCenter:
      adjust = css::style::ParagraphAdjust_CENTER;
      break;
    case wordauto::wdAlignParagraphRight:
      adjust = css::style::ParagraphAdjust_RIGHT;
      break;
    case kWdAlignParagraphJustify:
      adjust = css::style::ParagraphAdjust_BLOCK;
      break;
    default:
      return std::nullopt;
  }
  // The Any holds a 16-bit number, the form in which Writer itself gives ParaAdjust.
  return css::uno::Any(static_cast<sal_Int16>(adjust));
}

std::int32_t WordAlignment(const css::uno::Any& paraAdjust) {
  // Writer gives the setting as a number; the enumeration is taken too.
  sal_Int16 raw = 0;
  css::style::ParagraphAdjust adjust{};
  // The enumeration is tried first. When that fails the Any is read as a number; an empty Any
  // leaves 0, which is LEFT.
  if (paraAdjust >>= adjust) raw = static_cast<sal_Int16>(adjust);
  else paraAdjust >>= raw;
  // STRETCH reads as justify, and any value not listed reads as left.
  switch (static_cast<css::style::ParagraphAdjust>(raw)) {
    case css::style::ParagraphAdjust_RIGHT:
      return wordauto::wdAlignParagraphRight;
    case css::style::ParagraphAdjust_CENTER:
      return wordauto::wdAlignParagraphCenter;
    case css::style::ParagraphAdjust_BLOCK:
    case css::style::ParagraphAdjust_STRETCH:
      return kWdAlignParagraphJustify;
    default:
      return wordauto::wdAlignParagraphLeft;
  }
}

css::style::LineSpacing WriterLineSpacing(float points) {
  css::style::LineSpacing spacing;
  spacing.Mode = css::style::LineSpacingMode::PROP;
  // For example, 18 points gives 18 / 12 * 100 = 150, which is 150% proportional spacing.
  spacing.Height = static_cast<sal_Int16>(std::lround(points / kPointsPerLine * 100.0f));
  return spacing;
}

float WordLineSpacing(const css::style::LineSpacing& spacing) {
  switch (spacing.Mode) {
    case css::style::LineSpacingMode::PROP:
      // For example, 150% gives 150 * 12 / 100 = 18 points.
      return spacing.Height * kPointsPerLine / 100.0f;
    case css::style::LineSpacingMode::LEADING:  // added to a single line
      // For example, a leading of 254 hundredths of a mm gives 12 + 254 * 72 / 2540 = 19.2 points.
      return kPointsPerLine + spacing.Height * kPointsPerInch / kHundredthsOfMmPerInch;
    default:
      // For example, a fixed height of 635 gives 635 * 72 / 2540 = 18 points.
      return spacing.Height * kPointsPerInch / kHundredthsOfMmPerInch;  // FIX, MINIMUM
  }
}

}  // namespace lo
