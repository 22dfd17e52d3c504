#include "wordauto/libreoffice/DocumentProperties.h"

#include "wordauto/libreoffice/Document.h"
#include "wordauto/libreoffice/UnoRuntime.h"
#include "wordauto/libreoffice/WriterText.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/WritingMode2.hpp>

namespace lo {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using wordauto::Variant;
using wordauto::WordError;

namespace {

class DocumentPropertyImpl : public wordauto::DocumentProperty {
 public:
  DocumentPropertyImpl(std::shared_ptr<DocumentImpl> document, std::int32_t index)
      : document_(std::move(document)), index_(index) {}

  Variant Value() override {
    return document_->Call([&] {
      const Reference<css::document::XDocumentProperties> properties = document_->Properties();
      return Variant(ToQ(index_ == wordauto::wdPropertyTitle ? properties->getTitle() : properties->getAuthor()));
    });
  }

  void SetValue(const Variant& value) override {
    document_->Call([&] {
      if (!value.IsText())
        throw WordError(QStringLiteral("DocumentProperty.Value: %1 is no text").arg(value.Describe()));
      // One line, of the characters that the document's text can hold.
      const rtl::OUString text = ToOU(ParagraphMarks(value.ToText()).replace(u'\r', u' '));
      const Reference<css::document::XDocumentProperties> properties = document_->Properties();
      if (index_ == wordauto::wdPropertyTitle) {
        properties->setTitle(text);
      } else {
        properties->setAuthor(text);
      }
    });
  }

 private:
  std::shared_ptr<DocumentImpl> document_;
  std::int32_t index_;
};

}  // namespace

std::shared_ptr<wordauto::DocumentProperty> BuiltInProperty(std::shared_ptr<DocumentImpl> document,
                                                            const Variant& Index) {
  if (!Index.IsInt() || (Index.ToInt() != wordauto::wdPropertyTitle && Index.ToInt() != wordauto::wdPropertyAuthor))
    throw WordError(QStringLiteral("Document.BuiltInDocumentProperties: the property %1 is not offered; "
                                   "wdPropertyTitle and wdPropertyAuthor are")
                        .arg(Index.Describe()));
  return std::make_shared<DocumentPropertyImpl>(std::move(document), Index.ToInt());
}

css::lang::Locale WriterLanguage(const QLocale& locale) {
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
    return css::lang::Locale("en", "US", "");
  const QString language = QLocale::languageToCode(locale.language());
  const QString country =
      locale.territory() == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(locale.territory());
  if (QLocale(locale.language(), locale.territory()).script() == locale.script())
    return css::lang::Locale(ToOU(language), ToOU(country), rtl::OUString());
  QString tag = language + u'-' + QLocale::scriptToCode(locale.script());
  if (!country.isEmpty()) tag += u'-' + country;
  return css::lang::Locale("qlt", ToOU(country), ToOU(tag));
}

void SetDocumentLanguage(DocumentImpl& document, const css::lang::Locale& language) {
  document.Properties()->setLanguage(language);
  // Text in every script kind is in that language unless it says otherwise:
  // Writer's own defaults for Asian and complex scripts (Chinese, Hindi)
  // would have a screen reader read Japanese as Chinese.
  const Reference<css::beans::XPropertySet> defaults(
      Reference<css::lang::XMultiServiceFactory>(document.Component(), UNO_QUERY_THROW)
          ->createInstance("com.sun.star.text.Defaults"),
      UNO_QUERY_THROW);
  const css::uno::Any locale(language);
  for (const char* name : {"CharLocale", "CharLocaleAsian", "CharLocaleComplex"})
    defaults->setPropertyValue(rtl::OUString::createFromAscii(name), locale);
}

void SetWordPage(DocumentImpl& document) {
  const Reference<css::container::XNameAccess> families(
      Reference<css::style::XStyleFamiliesSupplier>(document.Component(), UNO_QUERY_THROW)->getStyleFamilies(),
      UNO_QUERY_THROW);
  // The default page style, and the paragraph style every other one and
  // the document's paragraphs come from.
  const auto style = [&families](const char* family) {
    const Reference<css::container::XNameAccess> styles(families->getByName(rtl::OUString::createFromAscii(family)),
                                                        UNO_QUERY_THROW);
    return Reference<css::beans::XPropertySet>(styles->getByName("Standard"), UNO_QUERY_THROW);
  };
  const Reference<css::beans::XPropertySet> page = style("PageStyles");
  const css::uno::Any inch(sal_Int32{2540});  // hundredths of a millimetre
  for (const char* name : {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"})
    page->setPropertyValue(rtl::OUString::createFromAscii(name), inch);
  const css::uno::Any leftToRight(css::text::WritingMode2::LR_TB);
  page->setPropertyValue("WritingMode", leftToRight);
  style("ParagraphStyles")->setPropertyValue("WritingMode", leftToRight);
}

}  // namespace lo
