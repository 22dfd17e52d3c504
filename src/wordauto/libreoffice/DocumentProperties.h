#pragma once
// What a document says of itself, as Writer's document properties hold it
// and its export filters write it: Word's built-in title and author, its
// custom properties (Writer's user-defined ones), the document's language;
// and the margins of its pages.

#include "wordauto/libreoffice/WordLayer.h"

#include <QLocale>

#include <com/sun/star/beans/XPropertyContainer.hpp>
#include <com/sun/star/document/XDocumentProperties.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <memory>
#include <vector>

namespace lo {

namespace css = com::sun::star;

class DocumentImpl;

// A built-in property of the document, by Word's index; throws WordError for
// an index this layer does not offer.
std::shared_ptr<wordauto::DocumentProperty> BuiltInProperty(std::shared_ptr<DocumentImpl> document,
                                                            const wordauto::Variant& Index);

// The document's custom properties: Writer's user-defined ones.
std::shared_ptr<wordauto::DocumentProperties> CustomProperties(std::shared_ptr<DocumentImpl> document);

// Fewer deleted custom properties than these are taken out one by one, each
// a call of a few tenths of a millisecond while Writer holds few; more at
// once, by reading the document's properties in anew (RemoveUserDefined).
inline constexpr std::size_t kFewProperties = 32;

// Takes the named properties out of the document's user-defined ones,
// `container`. Writer's container takes time in proportion to all it holds
// for each property added or taken out, and every save copies them all
// (4,000 cost 1.6 s a save), so when many go and they are all it holds, the
// document's properties are read in anew without them instead: a few calls,
// whatever their number (Writer refuses to read in anew properties that
// hold user-defined ones). Returns whether they were; the document then has
// a new container of user-defined properties.
bool RemoveUserDefined(const css::uno::Reference<css::uno::XComponentContext>& context,
                       const css::uno::Reference<css::document::XDocumentProperties>& properties,
                       const css::uno::Reference<css::beans::XPropertyContainer>& container,
                       const std::vector<rtl::OUString>& names);

// The locale as Writer's language: language and country by their codes;
// with a script that the two don't imply, the whole tag, as Writer holds
// such a language (language "qlt", the tag as variant). English (United
// States) for the C locale.
css::lang::Locale WriterLanguage(const QLocale& locale);

// Gives the document the language, which its Word format writes as the
// file's language, and makes it the language of its text in every script
// kind (Western, Asian, complex).
void SetDocumentLanguage(DocumentImpl& document, const css::lang::Locale& language);

// Gives the document's pages the margins of Word's new document, an inch
// (2.54 cm) on every side (the paper stays the one Writer takes from the
// system), and makes its pages and paragraphs left to right whatever the
// user's locale: a paragraph of right-to-left text is made so when the
// document is saved (DocumentImpl::DirectParagraphs).
void SetWordPage(DocumentImpl& document);

}  // namespace lo
