#include "wordauto/libreoffice/DocumentProperties.h"

#include "wordauto/libreoffice/Document.h"
#include "wordauto/libreoffice/UnoRuntime.h"
#include "wordauto/libreoffice/WordArguments.h"
#include "wordauto/libreoffice/WriterText.h"

#include <com/sun/star/beans/PropertyAttribute.hpp>
#include <com/sun/star/beans/PropertyExistException.hpp>
#include <com/sun/star/beans/XPropertyContainer.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/document/XDocumentPropertiesSupplier.hpp>
#include <com/sun/star/io/SequenceInputStream.hpp>
#include <com/sun/star/io/SequenceOutputStream.hpp>
#include <com/sun/star/lang/XInitialization.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/style/XStyleFamiliesSupplier.hpp>
#include <com/sun/star/text/WritingMode2.hpp>
#include <com/sun/star/xml/dom/DocumentBuilder.hpp>
#include <com/sun/star/xml/sax/Writer.hpp>
#include <com/sun/star/xml/sax/XSAXSerializable.hpp>

#include <QXmlStreamReader>

#include <set>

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

  void Delete() override {
    document_->Call(
        [] { throw WordError(QStringLiteral("DocumentProperty.Delete: a built-in property can't be deleted")); });
  }

 private:
  std::shared_ptr<DocumentImpl> document_;
  std::int32_t index_;
};

// A custom property's text as a Word document keeps it: line ends as LF,
// the characters that no XML file holds left out.
QString CustomText(const QString& text) { return ParagraphMarks(text).replace(u'\r', u'\n'); }

class CustomPropertyImpl : public wordauto::DocumentProperty {
 public:
  CustomPropertyImpl(std::shared_ptr<DocumentImpl> document, QString name)
      : document_(std::move(document)), name_(std::move(name)) {}

  Variant Value() override {
    return document_->Call([&] {
      StillThere("Value");
      rtl::OUString text;
      if (!(document_->UserDefinedValues()->getPropertyValue(ToOU(name_)) >>= text))
        throw WordError(QStringLiteral("DocumentProperty.Value: the property %1 holds no text").arg(name_));
      return Variant(ToQ(text));
    });
  }

  void SetValue(const Variant& value) override {
    document_->Call(
        [&] {
          StillThere("Value");
          if (!value.IsText())
            throw WordError(QStringLiteral("DocumentProperty.Value: %1 is no text").arg(value.Describe()));
          document_->UserDefinedValues()->setPropertyValue(ToOU(name_),
                                                           css::uno::Any(ToOU(CustomText(value.ToText()))));
        },
        value.IsText() ? value.ToText().size() : 0);
  }

  void Delete() override {
    document_->Call([&] { document_->DeleteCustom(name_); });
  }

 private:
  // Throws when the document holds no property of this name any more.
  void StillThere(const char* operation) const {
    if (!document_->HoldsCustom(name_))
      throw WordError(QStringLiteral("DocumentProperty.%1: the document holds no property %2 any more")
                          .arg(QLatin1String(operation), Variant(name_).Describe()));
  }

  std::shared_ptr<DocumentImpl> document_;
  QString name_;
};

class CustomPropertiesImpl : public wordauto::DocumentProperties {
 public:
  explicit CustomPropertiesImpl(std::shared_ptr<DocumentImpl> document) : document_(std::move(document)) {}

  std::shared_ptr<wordauto::DocumentProperty> Add(const QString& Name, bool LinkToContent, const Variant& Type,
                                                  const Variant& Value, const Variant& LinkSource) override {
    return document_->Call(
        [&] {
          RequireOmitted({{"LinkSource", &LinkSource}}, "DocumentProperties.Add");
          if (Name.isEmpty() || CustomText(Name) != Name || Name.contains(u'\n'))
            throw WordError(QStringLiteral("DocumentProperties.Add: %1 is no name a Word document can hold: it "
                                           "must be one line of characters that XML holds")
                                .arg(Variant(Name).Describe()));
          if (LinkToContent)
            throw WordError(
                QStringLiteral("DocumentProperties.Add: LinkToContent true is not offered; only a "
                               "property that holds its own value is"));
          if (!Type.IsInt() || Type.ToInt() != wordauto::msoPropertyTypeString)
            throw WordError(QStringLiteral("DocumentProperties.Add: the type %1 is not offered; "
                                           "msoPropertyTypeString is")
                                .arg(Type.Describe()));
          if (!Value.IsText())
            throw WordError(QStringLiteral("DocumentProperties.Add: Value %1 is no text").arg(Value.Describe()));
          const rtl::OUString name = ToOU(Name);
          const css::uno::Any text(ToOU(CustomText(Value.ToText())));
          // Deleted ones not yet taken out go first (UserDefined).
          const Reference<css::beans::XPropertyContainer>& properties = document_->UserDefined();
          try {
            properties->addProperty(name, css::beans::PropertyAttribute::REMOVABLE, text);
          } catch (const css::beans::PropertyExistException&) {
            // The new one replaces it, whatever its type.
            properties->removeProperty(name);
            properties->addProperty(name, css::beans::PropertyAttribute::REMOVABLE, text);
          }
          document_->AddedCustom(Name);
          return std::shared_ptr<wordauto::DocumentProperty>(std::make_shared<CustomPropertyImpl>(document_, Name));
        },
        Value.IsText() ? Value.ToText().size() : 0);
  }

 private:
  std::shared_ptr<DocumentImpl> document_;
};

// The namespace of the user-defined properties and of their names, in the
// document properties as Writer serializes them.
const QString kMetaNamespace = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");

// The document properties as Writer writes them into a document (its
// meta.xml), with the user-defined properties of those names cut out;
// `others` gets how many other user-defined ones are left.
QString WithoutUserDefined(const QString& xml, const std::set<QString>& names, int& others) {
  QString kept;
  QXmlStreamReader reader(xml);
  qsizetype copied = 0;  // what of `xml` is in `kept`
  qsizetype before = 0;  // where the token read starts
  qsizetype cut = -1;    // where the element being cut out starts
  int depth = 0;
  others = 0;
  while (!reader.atEnd()) {
    before = reader.characterOffset();
    reader.readNext();
    if (reader.isStartElement()) {
      if (cut < 0 && reader.namespaceUri() == kMetaNamespace && reader.name() == u"user-defined") {
        if (names.count(reader.attributes().value(kMetaNamespace, QStringLiteral("name")).toString())) {
          cut = before;
          depth = 0;
        } else {
          ++others;
        }
      }
      if (cut >= 0) ++depth;
    } else if (reader.isEndElement() && cut >= 0 && --depth == 0) {
      kept += QStringView(xml).mid(copied, cut - copied);
      copied = reader.characterOffset();
      cut = -1;
    }
  }
  if (reader.hasError())
    throw WordError(QStringLiteral("The document's properties could not be read: %1").arg(reader.errorString()));
  kept += QStringView(xml).mid(copied);
  return kept;
}

}  // namespace

bool RemoveUserDefined(const Reference<css::uno::XComponentContext>& context,
                       const Reference<css::document::XDocumentProperties>& properties,
                       const Reference<css::beans::XPropertyContainer>& container,
                       const std::vector<rtl::OUString>& names) {
  const auto oneByOne = [&] {
    for (const rtl::OUString& name : names) container->removeProperty(name);
    return false;
  };
  // A few go one by one; serializing costs more.
  if (names.size() < kFewProperties) return oneByOne();
  const Reference<css::xml::sax::XWriter> writer = css::xml::sax::Writer::create(context);
  const Reference<css::io::XSequenceOutputStream> out = css::io::SequenceOutputStream::create(context);
  writer->setOutputStream(Reference<css::io::XOutputStream>(out, UNO_QUERY_THROW));
  Reference<css::xml::sax::XSAXSerializable>(properties, UNO_QUERY_THROW)
      ->serialize(Reference<css::xml::sax::XDocumentHandler>(writer, UNO_QUERY_THROW), {});
  const css::uno::Sequence<sal_Int8> written = out->getWrittenBytes();
  std::set<QString> gone;
  for (const rtl::OUString& name : names) gone.insert(ToQ(name));
  int others = 0;
  const QByteArray kept =
      WithoutUserDefined(QString::fromUtf8(reinterpret_cast<const char*>(written.getConstArray()), written.getLength()),
                         gone, others)
          .toUtf8();
  // Writer reads document properties in anew only when they hold no
  // user-defined ones (it fails halfway otherwise, and leaves the document
  // with none it can read).
  if (others > 0) return oneByOne();
  const Reference<css::io::XSeekableInputStream> in = css::io::SequenceInputStream::createStreamFromSequence(
      context, css::uno::Sequence<sal_Int8>(reinterpret_cast<const sal_Int8*>(kept.constData()),
                                            static_cast<sal_Int32>(kept.size())));
  const css::uno::Any dom(
      css::xml::dom::DocumentBuilder::create(context)->parse(Reference<css::io::XInputStream>(in, UNO_QUERY_THROW)));
  Reference<css::lang::XInitialization>(properties, UNO_QUERY_THROW)
      ->initialize(css::uno::Sequence<css::uno::Any>(&dom, 1));
  return true;
}

std::shared_ptr<wordauto::DocumentProperties> CustomProperties(std::shared_ptr<DocumentImpl> document) {
  return std::make_shared<CustomPropertiesImpl>(std::move(document));
}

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
  const css::uno::Any inch(sal_Int32{2540});  // hundredths of a millimetre
  const css::uno::Any leftToRight(css::text::WritingMode2::LR_TB);
  DocumentImpl::Apply(style("PageStyles"), {{"LeftMargin", inch},
                                            {"RightMargin", inch},
                                            {"TopMargin", inch},
                                            {"BottomMargin", inch},
                                            {"WritingMode", leftToRight}});
  style("ParagraphStyles")->setPropertyValue("WritingMode", leftToRight);
}

}  // namespace lo
