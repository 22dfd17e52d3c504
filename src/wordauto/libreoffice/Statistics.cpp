// Document.ComputeStatistics over Writer's document statistics.

#include "wordauto/libreoffice/Document.h"
#include "wordauto/libreoffice/WordArguments.h"

#include <com/sun/star/beans/NamedValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>

namespace lo {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using wordauto::OleVariant;
using wordauto::WordError;

std::int32_t DocumentImpl::ComputeStatistics(std::int32_t Statistic, const OleVariant& IncludeFootnotesAndEndnotes) {
  return Call([&]() -> std::int32_t {
    RequireOmitted({{"IncludeFootnotesAndEndnotes", &IncludeFootnotesAndEndnotes}}, "Document.ComputeStatistics");
    if (Statistic != wordauto::wdStatisticWords && Statistic != wordauto::wdStatisticPages)
      throw WordError(QStringLiteral("Document.ComputeStatistics: the statistic %1 is not offered").arg(Statistic));
    // Reading the text document's word count brings all of Writer's
    // statistics up to date at once, the page count of its layout included,
    // and files them in the document's properties.
    const Reference<css::beans::XPropertySet> model(Component(), UNO_QUERY_THROW);
    sal_Int32 words = 0;
    model->getPropertyValue("WordCount") >>= words;
    if (Statistic == wordauto::wdStatisticWords) return words;
    const Reference<css::document::XDocumentPropertiesSupplier> supplier(Component(), UNO_QUERY_THROW);
    const auto statistics = supplier->getDocumentProperties()->getDocumentStatistics();
    for (const css::beans::NamedValue& value : statistics) {
      sal_Int32 pages = 0;
      if (value.Name == "PageCount" && (value.Value >>= pages)) return pages;
    }
    throw WordError(QStringLiteral("Document.ComputeStatistics: the word processor gave no page count"));
  }, Length());
}

}  // namespace lo
