#pragma once
// Word's paragraph settings as Writer holds them, each conversion beside its
// way back.

#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/uno/Any.hxx>

#include <cstdint>
#include <optional>

namespace lo {

namespace css = com::sun::star;

// Word's wdUndefined: what a setting reads where the range holds several
// values.
inline constexpr std::int32_t kWdUndefined = 9999999;
inline constexpr float kWdUndefinedPoints = 9999999.0f;
// Word's wdAlignParagraphJustify, beside the Word layer's other alignments.
inline constexpr std::int32_t kWdAlignParagraphJustify = 3;

// Word gives line spacing in points on a rule of 12 points a line; Writer
// gives proportional spacing in percent of a line and the other kinds in
// 1/100 mm.
inline constexpr float kPointsPerLine = 12.0f;
inline constexpr float kPointsPerInch = 72.0f;
inline constexpr float kHundredthsOfMmPerInch = 2540.0f;

// Alignment: Word's to Writer's ParaAdjust (nothing for a value that is no
// alignment of Word's), and back from the ParaAdjust a paragraph gives.
std::optional<css::uno::Any> WriterAlignment(std::int32_t alignment);
std::int32_t WordAlignment(const css::uno::Any& paraAdjust);

// Line spacing: points on Word's rule to Writer's proportional spacing, and
// back from any of Writer's kinds.
css::style::LineSpacing WriterLineSpacing(float points);
float WordLineSpacing(const css::style::LineSpacing& spacing);

}  // namespace lo
