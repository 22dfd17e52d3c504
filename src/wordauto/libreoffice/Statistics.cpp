#include "wordauto/libreoffice/Statistics.h"

#include "wordauto/libreoffice/Document.h"
#include "wordauto/libreoffice/WordArguments.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XModifiable.hpp>

namespace lo {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using wordauto::Variant;
using wordauto::WordError;

sal_Int32 WholeWordCount(const Reference<css::lang::XComponent>& document) {
  // Reading the word count brings Writer's count up to date, if the
  // document changed since it was last counted. But Writer also counts a
  // few thousand characters at a time (while it idles, for its view, for an
  // export), and each such pass takes its partial count for the whole: marked
  // changed, the document is counted whole. One of those passes can still
  // slip in between the marking and the reading; it leaves the paragraphs it
  // counted counted, so that a second partial count is larger, while every
  // count after a whole one is the same. The count is read until two agree.
  const Reference<css::util::XModifiable> modifiable(document, UNO_QUERY_THROW);
  const Reference<css::beans::XPropertySet> properties(document, UNO_QUERY_THROW);
  const auto countWhole = [&] {
    modifiable->setModified(true);
    sal_Int32 words = 0;
    properties->getPropertyValue("WordCount") >>= words;
    return words;
  };
  sal_Int32 words = countWhole();
  for (int again = 0; again < 8; ++again) {
    const sal_Int32 recount = countWhole();
    if (recount == words) break;
    words = recount;
  }
  return words;
}

sal_Int32 DocumentStatistics::Words() {
  const Reference<css::util::XModifiable> modifiable(document_.Component(), UNO_QUERY_THROW);
  const bool wasModified = modifiable->isModified();
  const sal_Int32 words = WholeWordCount(document_.Component());
  modifiable->setModified(wasModified);
  document_.CountedWords() = words;
  return words;
}

sal_Int32 DocumentStatistics::Pages() {
  // A document made here keeps its controllers locked, so that it is laid
  // out only when needed: for the count they are unlocked, and the view's
  // cursor goes to the last page, which lays out the whole document.
  const Reference<css::frame::XModel> model(document_.Component(), UNO_QUERY_THROW);
  model->unlockControllers();
  const struct Relock {
    const Reference<css::frame::XModel>& model;
    ~Relock() {
      try {
        model->lockControllers();
      } catch (...) {
        // An engine gone meanwhile: the next call says so.
      }
    }
  } relock{model};
  const Reference<css::text::XTextViewCursorSupplier> view(model->getCurrentController(), UNO_QUERY_THROW);
  const Reference<css::text::XPageCursor> pages(view->getViewCursor(), UNO_QUERY_THROW);
  pages->jumpToLastPage();
  return pages->getPage();
}

void DocumentStatistics::Update() {
  // The pages first: Writer's statistics take the page count from the
  // layout.
  Pages();
  Words();
}

std::int32_t DocumentStatistics::Compute(std::int32_t Statistic, const Variant& IncludeFootnotesAndEndnotes) {
  return document_.Call(
      [&]() -> std::int32_t {
        RequireOmitted({{"IncludeFootnotesAndEndnotes", &IncludeFootnotesAndEndnotes}}, "Document.ComputeStatistics");
        if (Statistic != wordauto::wdStatisticWords && Statistic != wordauto::wdStatisticPages)
          throw WordError(QStringLiteral("Document.ComputeStatistics: the statistic %1 is not offered").arg(Statistic));
        if (Statistic != wordauto::wdStatisticWords) return Pages();
        // Counted whole before a Word format was saved, the count holds until
        // the text changes: the preview's count after the saves costs no
        // second count.
        if (const std::optional<sal_Int32> counted = document_.CountedWords()) return *counted;
        return Words();
      },
      document_.Length());
}

}  // namespace lo
