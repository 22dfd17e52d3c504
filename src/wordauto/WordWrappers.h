#pragma once
// The program's holders of Word objects: TWordApplication holds the one
// application of the run, TWordDocument the document of one letter, bound to
// it with ConnectTo. Each forwards the calls the program makes and releases
// its reference when freed or disconnected.

#include "wordauto/WordObjects.h"
#include "wordauto/WordServer.h"

#include <memory>

namespace wordauto {

enum TConnectKind {
  ckRunningOrNew = 0,  // attach to a running instance, or start one
  ckNewInstance = 1,   // always start a new instance of the program's own
};

class TWordApplication {
 public:
  explicit TWordApplication(ServerFactory server = InstalledServer());
  // Releases the instance. With AutoQuit off no quit request is sent; the
  // instance still ends with its last reference (see Application).
  ~TWordApplication();
  TWordApplication(const TWordApplication&) = delete;
  TWordApplication& operator=(const TWordApplication&) = delete;

  TConnectKind ConnectKind = ckRunningOrNew;
  bool AutoQuit = false;

  // Only ckNewInstance is offered: this program never attaches to a word
  // processor that is already running.
  void Connect();
  void Disconnect();
  bool Connected() const { return application_ != nullptr; }

  void SetVisible(bool visible);
  QString Version();
  std::shared_ptr<wordauto::Documents> Documents();
  std::shared_ptr<Document> ActiveDocument();
  void Quit(const OleVariant& SaveChanges = EmptyParam,
            const OleVariant& OriginalFormat = EmptyParam,
            const OleVariant& RouteDocument = EmptyParam);
  bool CheckSpelling(const QString& Word, const OleVariant& CustomDictionary = EmptyParam,
                     const OleVariant& IgnoreUppercase = EmptyParam,
                     const OleVariant& MainDictionary = EmptyParam);
  QStringList GetSpellingSuggestions(const QString& Word, const OleVariant& CustomDictionary = EmptyParam,
                                     const OleVariant& IgnoreUppercase = EmptyParam,
                                     const OleVariant& MainDictionary = EmptyParam);
  std::vector<bool> CheckSpellingOfWords(const QStringList& Words, const OleVariant& MainDictionary = EmptyParam);

 private:
  Application& Connection();

  ServerFactory server_;
  std::shared_ptr<Application> application_;
};

class TWordDocument {
 public:
  TWordDocument() = default;
  TWordDocument(const TWordDocument&) = delete;
  TWordDocument& operator=(const TWordDocument&) = delete;

  void ConnectTo(std::shared_ptr<Document> document);
  void Disconnect() { document_.reset(); }
  bool Connected() const { return document_ != nullptr; }

  void Activate();
  std::shared_ptr<wordauto::Range> Range(const OleVariant& Start = EmptyParam,
                                         const OleVariant& End = EmptyParam);
  std::shared_ptr<DocumentProperty> BuiltInDocumentProperties(const OleVariant& Index);
  // The sixteen arguments of Document.SaveAs, in Word's order.
  template <typename... Args>
  void SaveAs(const OleVariant& FileName, const Args&... rest) {
    Connection().SaveAs(FileName, rest...);
  }
  void Close(const OleVariant& SaveChanges = EmptyParam,
             const OleVariant& OriginalFormat = EmptyParam,
             const OleVariant& RouteDocument = EmptyParam);

  std::int32_t ComputeStatistics(std::int32_t Statistic,
                                 const OleVariant& IncludeFootnotesAndEndnotes = EmptyParam);

 private:
  Document& Connection();

  std::shared_ptr<Document> document_;
};

}  // namespace wordauto
