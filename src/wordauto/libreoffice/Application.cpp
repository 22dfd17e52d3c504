#include "wordauto/libreoffice/Application.h"

#include "wordauto/libreoffice/Document.h"
#include "wordauto/libreoffice/DocumentProperties.h"
#include "wordauto/libreoffice/Filters.h"
#include "wordauto/libreoffice/Spelling.h"
#include "wordauto/libreoffice/WordArguments.h"

#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/document/XUndoManagerSupplier.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>

namespace lo {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;
using wordauto::EmptyParam;
using wordauto::Variant;
using wordauto::WordError;

std::unique_ptr<wordauto::Application> NewApplication(const Bounds& bounds, std::function<void()> launched) {
  auto session = std::make_shared<Session>(bounds, std::move(launched));
  session->Start();
  return std::make_unique<ApplicationImpl>(std::move(session));
}

void ApplicationImpl::SetVisible(bool visible) {
  session_->Call([&] {
    if (visible) throw WordError(QStringLiteral("The word processor runs headless and can't be shown"));
  });
}

QString ApplicationImpl::Version() {
  return session_->Call([&] { return VersionOf(*session_); });
}

std::shared_ptr<wordauto::Documents> ApplicationImpl::Documents() {
  // A letter begins here. An engine that stopped or hangs since the last one
  // is found within a short bound, not the long one of a call that works on
  // the letter, so that the new engine that makes it is started at once.
  session_->CheckAnswers();
  return session_->Call([&] { return std::make_shared<DocumentsImpl>(session_); });
}

std::shared_ptr<wordauto::Document> ApplicationImpl::ActiveDocument() {
  return session_->Call([&] {
    if (session_->OpenDocuments().empty()) throw WordError(QStringLiteral("There is no open document"));
    return std::shared_ptr<wordauto::Document>(session_->OpenDocuments().back());
  });
}

void ApplicationImpl::Quit(const Variant& SaveChanges, const Variant& OriginalFormat, const Variant& RouteDocument) {
  session_->Call([&] {
    if (!IsDoNotSave(SaveChanges))
      throw WordError(QStringLiteral("Application.Quit: SaveChanges %1 is not offered; only "
                                     "wdDoNotSaveChanges ends the word processor")
                          .arg(SaveChanges.Describe()));
    RequireOmitted({{"OriginalFormat", &OriginalFormat}, {"RouteDocument", &RouteDocument}}, "Application.Quit");
  });
  session_->End();
}

namespace {

// The engine's checker, made at its first spelling call, and the dictionary
// of the language asked for. On the engine thread.
struct SpellingArguments {
  Spelling* checker;
  css::lang::Locale dictionary;
};

SpellingArguments ReadSpellingArguments(Session& session, const char* operation, const Variant& CustomDictionary,
                                        const Variant& IgnoreUppercase, const Variant& MainDictionary) {
  RequireOmitted({{"CustomDictionary", &CustomDictionary}, {"IgnoreUppercase", &IgnoreUppercase}}, operation);
  if (!(MainDictionary.IsEmpty() || MainDictionary.IsText()))
    throw WordError(QStringLiteral("%1: MainDictionary must name a language, not %2")
                        .arg(QLatin1String(operation), MainDictionary.Describe()));
  if (!session.spelling) session.spelling = std::make_shared<Spelling>(session.Context());
  return {session.spelling.get(),
          session.spelling->Dictionary(MainDictionary.IsEmpty() ? QString() : MainDictionary.ToText())};
}

}  // namespace

QStringList ApplicationImpl::GetSpellingSuggestions(const QString& Word, const Variant& CustomDictionary,
                                                    const Variant& IgnoreUppercase, const Variant& MainDictionary) {
  return session_->SpellingCall(Session::SpellingBound::Suggestions, [&] {
    const SpellingArguments a = ReadSpellingArguments(*session_, "Application.GetSpellingSuggestions", CustomDictionary,
                                                      IgnoreUppercase, MainDictionary);
    return a.checker->Suggestions(Word, a.dictionary);
  });
}

std::vector<bool> ApplicationImpl::CheckSpellingOfWords(const QStringList& Words, const Variant& MainDictionary) {
  return session_->SpellingCall(Session::SpellingBound::Check, [&] {
    const SpellingArguments a =
        ReadSpellingArguments(*session_, "Application.CheckSpellingOfWords", EmptyParam, EmptyParam, MainDictionary);
    std::vector<bool> valid;
    valid.reserve(Words.size());
    for (const QString& word : Words) valid.push_back(a.checker->IsValid(word, a.dictionary));
    return valid;
  });
}

std::shared_ptr<wordauto::Document> DocumentsImpl::Add(const Variant& Template, const Variant& NewTemplate,
                                                       const Variant& DocumentType, const Variant& Visible) {
  // The user's language, as the program has it, read on the caller's thread.
  const css::lang::Locale language = WriterLanguage(QLocale());
  return session_->Call([&] {
    RequireOmitted({{"Template", &Template},
                    {"NewTemplate", &NewTemplate},
                    {"DocumentType", &DocumentType},
                    {"Visible", &Visible}},
                   "Documents.Add");
    const Reference<css::frame::XComponentLoader> loader(session_->Desktop(), UNO_QUERY_THROW);
    // Hidden, and no macro runs in it, whatever a template might bring.
    const css::beans::PropertyValue values[] = {
        Property("Hidden", Any(true)),
        Property("MacroExecutionMode", Any(css::document::MacroExecMode::NEVER_EXECUTE))};
    const Sequence<css::beans::PropertyValue> properties(values, 2);
    const Reference<css::lang::XComponent> component =
        loader->loadComponentFromURL("private:factory/swriter", "_blank", 0, properties);
    if (!component.is()) throw WordError(QStringLiteral("Documents.Add: the word processor made no document"));
    auto document = std::make_shared<DocumentImpl>(session_, component);
    try {
      SetDocumentLanguage(*document, language);
      SetWordPage(*document);
      // Nobody undoes or looks at this document: it records no undo steps,
      // and its layout is made only when something needs it (a page count,
      // an export), not again after every change.
      Reference<css::document::XUndoManagerSupplier>(component, UNO_QUERY_THROW)->getUndoManager()->lock();
      Reference<css::frame::XModel>(component, UNO_QUERY_THROW)->lockControllers();
    } catch (...) {
      // No document is left behind by an Add that failed.
      try {
        document->CloseNow();
      } catch (...) {
      }
      throw;
    }
    session_->OpenDocuments().push_back(document);
    return std::shared_ptr<wordauto::Document>(document);
  });
}

QString VersionOf(Session& session) {
  if (!session.version) session.version = EngineVersion(session.Context());
  return *session.version;
}

const ExportFilter& DefaultFilter(Session& session) {
  return VersionOf(session) == QStringLiteral("16.0") ? kDocxExport : kDocExport;
}

}  // namespace lo
