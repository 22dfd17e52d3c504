#pragma once
// A stand-in word processor for tests: every object of Word's object model
// (wordauto::Application and what it hands out) records each operation, with
// its arguments and what it returned, as one line of a shared log:
//
//   Application.Documents -> Documents#1
//   Documents#1.Add(Empty, Empty, Empty, Empty) -> Document#1
//   Document#1.Range(Empty, Empty) -> Range#1
//   Range#1.Text -> "\r"
//   Range#1.Text = "Jane"
//   Range#1.Font -> Font#1
//   Font#1.Size = 12f
//   Document#1.BuiltInDocumentProperties(1) -> DocumentProperty#1
//   DocumentProperty#1.Value = "Cover letter"
//   Document#1.CustomDocumentProperties -> DocumentProperties#1
//   DocumentProperties#1.Add("Scrivona form", false, 4, "1", Empty) -> DocumentProperty#2
//   DocumentProperty#2.Delete()
//   Document#1.SaveAs(FileName: "/tmp/a.docx")          (only the arguments given)
//   Document#1.Close(0, Empty, Empty)
//   Application.CheckSpellingOfWords(["Dear", "Sri"], "en-US") -> [true, false]
//   Document#1.ComputeStatistics(0, Empty) -> 12
//
// Objects are numbered per kind in the order they are made. Texts are quoted
// with CR, LF, tab, backslash and quote escaped (\r \n \t \\ \"), so a raw
// string literal in a test reads like the log: R"(Range#1.Text = "A\r\n")".
// Integers are written plainly, single-precision floats with a trailing "f",
// Booleans as true/false, omitted arguments as Empty.
//
// Documents behave as the object model describes them, closely enough for a
// letter to be composed: a new document holds only its final paragraph mark
// "\r"; writing a range's text replaces what it covers, each CR LF, CR or LF
// becoming one mark, the other control characters but tab and U+FFFE and
// U+FFFF left out and a lone half of a surrogate pair made U+FFFD (as the
// engine stores them), a covered final mark surviving after the new text, and
// the range then spans what was written; positions count UTF-16 code units;
// a range collapsed at the document's end lies before the final mark.
// Edits through one range do not move the other ranges of the document.
// RangeSemantics.h holds the cases that the engine and the stand-in both
// pass. Formatting is recorded but not kept per range; the built-in
// properties (wdPropertyTitle and wdPropertyAuthor only) are kept per
// document, each as one line as the engine stores it, and so are the custom
// text properties, as the engine stores them.
//
// Any operation can be made to fail: FailAt(prefix) throws WordError (of the
// kind asked for) from the n-th operation whose call text (the log line
// without " -> result") starts with the prefix; the failing call is logged
// with " fails" appended.

#include "Printers.h"
#include "wordauto/WordObjects.h"
#include "wordauto/WordServer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

// How the log writes an argument: Empty, 17, 12f, true, or a quoted text.
QString Described(const wordauto::Variant& value);

struct DocumentState {
  QString name;  // "Document#1"
  QString text = QStringLiteral("\r");
  bool open = true;
  float fontSize = 12.0f;                       // what Font.Size reads until a size is set
  std::map<std::int32_t, QString> properties;   // by WdBuiltInProperty, once set
  std::map<QString, QString> customProperties;  // by name
};

class WordRecord {
 public:
  std::vector<QString> log;

  // What Application.Version answers.
  QString version = QStringLiteral("16.0");
  // When set, every Font.Size read answers this instead of the size last set.
  std::optional<float> reportedFontSize;
  // When true, Document.SaveAs writes a small file at the path it is given:
  // a first line "word" or "pdf", then the document's text.
  bool writeFiles = false;
  // When true, each object's release is logged as "Range#1 released".
  bool logReleases = false;
  // The stand-in's spell checker: the words it takes as misspelt, each with
  // what it suggests instead; every other word is spelt correctly.
  std::map<QString, QStringList> misspelt;
  // When set, called with the file name of each SaveAs that succeeds, once
  // its file is written (see writeFiles).
  std::function<void(const QString& fileName)> onSave;
  // What Document.ComputeStatistics answers for wdStatisticPages; the words
  // are those of the document's text, split at white space.
  int pages = 1;

  // The occurrence-th call (counted from now) whose call text starts with
  // `prefix` throws WordError. One rule at a time; a new one replaces it.
  void FailAt(const QString& prefix, int occurrence = 1,
              wordauto::WordError::Kind kind = wordauto::WordError::Kind::Failed);
  void NoFailure();

  // The objects not yet released, by name, in the order they were made.
  QStringList Alive() const;
  // Every document made so far, by number from 1.
  const DocumentState& Document(int number) const;
  int DocumentCount() const { return static_cast<int>(documents_.size()); }
  // The log lines that start with `prefix`, in order.
  std::vector<QString> Lines(const QString& prefix) const;

  // For the stand-in's objects.
  QString Made(const QString& kind);
  void Released(const QString& name);
  // Throws, logging the call as failing, when the failure rule picks it.
  void Check(const QString& call);
  // Logs the call as failing and throws WordError with `why`.
  [[noreturn]] void Fail(const QString& call, const QString& why);
  void Log(const QString& line) { log.push_back(line); }
  std::shared_ptr<DocumentState> NewDocument(const QString& name);

 private:
  std::map<QString, int> counts_;
  std::vector<QString> alive_;
  std::vector<std::shared_ptr<DocumentState>> documents_;
  QString failPrefix_;
  int failCountdown_ = 0;
  wordauto::WordError::Kind failKind_ = wordauto::WordError::Kind::Failed;
};

// A new stand-in application that records into `record`.
std::shared_ptr<wordauto::Application> NewRecordingApplication(std::shared_ptr<WordRecord> record);
// A factory for TWordApplication: each call makes a new recording application
// and logs "new instance".
wordauto::ServerFactory RecordingServer(std::shared_ptr<WordRecord> record);

}  // namespace testsupport
