#pragma once
// Document.ComputeStatistics over Writer's document statistics: the words
// as Writer counts them, the pages as it lays them out.

#include "wordauto/libreoffice/WordLayer.h"

#include <sal/types.h>
#include <com/sun/star/lang/XComponent.hpp>

#include <cstdint>

namespace lo {

class DocumentImpl;

// Writer's word count of the document, counted whole: the document is
// marked changed and the count read, until two readings agree. Leaves the
// document marked changed.
sal_Int32 WholeWordCount(const css::uno::Reference<css::lang::XComponent>& document);

class DocumentStatistics {
 public:
  explicit DocumentStatistics(DocumentImpl& document) : document_(document) {}

  // Document.ComputeStatistics, in a call of the document's.
  std::int32_t Compute(std::int32_t Statistic, const wordauto::Variant& IncludeFootnotesAndEndnotes);
  // Brings the statistics that Writer keeps of the document (and its Word
  // formats store) up to date: laid out, counted whole. In a call.
  void Update();

 private:
  // The whole word count, and the pages laid out; in a call.
  sal_Int32 Words();
  sal_Int32 Pages();

  DocumentImpl& document_;
};

}  // namespace lo
