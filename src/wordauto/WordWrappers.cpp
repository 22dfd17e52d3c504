#include "wordauto/WordWrappers.h"

namespace wordauto {

TWordApplication::TWordApplication(ServerFactory server) : server_(std::move(server)) {}

void TWordApplication::Connect() {
  if (application_) return;
  application_ = server_();
  if (!application_) throw WordError(QStringLiteral("The word processor made no instance"));
}

void TWordApplication::Disconnect() { application_.reset(); }

Application& TWordApplication::Connection() {
  if (!application_)
    throw WordError(QStringLiteral("The word processor is not connected"), WordError::Kind::InstanceGone);
  return *application_;
}

void TWordApplication::SetVisible(bool visible) { Connection().SetVisible(visible); }
QString TWordApplication::Version() { return Connection().Version(); }
std::shared_ptr<Documents> TWordApplication::Documents() { return Connection().Documents(); }
std::shared_ptr<Document> TWordApplication::ActiveDocument() { return Connection().ActiveDocument(); }
void TWordApplication::Quit(const Variant& SaveChanges, const Variant& OriginalFormat, const Variant& RouteDocument) {
  Connection().Quit(SaveChanges, OriginalFormat, RouteDocument);
}

QStringList TWordApplication::GetSpellingSuggestions(const QString& Word, const Variant& CustomDictionary,
                                                     const Variant& IgnoreUppercase, const Variant& MainDictionary) {
  return Connection().GetSpellingSuggestions(Word, CustomDictionary, IgnoreUppercase, MainDictionary);
}
std::vector<bool> TWordApplication::CheckSpellingOfWords(const QStringList& Words, const Variant& MainDictionary) {
  return Connection().CheckSpellingOfWords(Words, MainDictionary);
}

void TWordDocument::ConnectTo(std::shared_ptr<Document> document) {
  if (!document) throw WordError(QStringLiteral("There is no document to connect to"));
  document_ = std::move(document);
}

Document& TWordDocument::Connection() {
  if (!document_) throw WordError(QStringLiteral("The document wrapper holds no document"));
  return *document_;
}

void TWordDocument::Activate() { Connection().Activate(); }
std::shared_ptr<Range> TWordDocument::Range(const Variant& Start, const Variant& End) {
  return Connection().Range(Start, End);
}
std::shared_ptr<DocumentProperty> TWordDocument::BuiltInDocumentProperties(const Variant& Index) {
  return Connection().BuiltInDocumentProperties(Index);
}
std::shared_ptr<DocumentProperties> TWordDocument::CustomDocumentProperties() {
  return Connection().CustomDocumentProperties();
}
void TWordDocument::Close(const Variant& SaveChanges, const Variant& OriginalFormat, const Variant& RouteDocument) {
  Connection().Close(SaveChanges, OriginalFormat, RouteDocument);
}

std::int32_t TWordDocument::ComputeStatistics(std::int32_t Statistic, const Variant& IncludeFootnotesAndEndnotes) {
  return Connection().ComputeStatistics(Statistic, IncludeFootnotesAndEndnotes);
}

}  // namespace wordauto
