/*
 * Implements the wordauto interfaces with objects that act on an in-memory copy of each document
 * and write every call to the WordRecord's log as text, such as Range#2.Text = "Hi". Where it
 * applies, a call first passes MustBeOpen. It then passes WordRecord::Check, which can throw a
 * failure the test scheduled, and only after that is it logged and carried out. Objects take their
 * names from WordRecord::Made when built and report themselves released when destroyed.
 * DocumentState lives on in the record, so tests can read a document after its objects are gone.
 * Instance lets the application, its Documents and each Document agree on which documents are
 * open.
 */
#include "RecordingWord.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <variant>

namespace testsupport {

using wordauto::Variant;
using wordauto::WordError;

namespace {

// Floats carry an f so that they read apart from ints in the log: 14 gives "14f" and 12.5 gives
// "12.5f".
QString Number(float value) { return QString::number(value) + u'f'; }

}  // namespace

// The kinds are tried in this order, and anything that is not empty, int, float or bool is shown
// as its quoted text.
QString Described(const Variant& value) {
  if (value.IsEmpty()) return QStringLiteral("Empty");
  if (value.IsInt()) return QString::number(value.ToInt());
  if (value.IsFloat()) return Number(value.ToFloat());
  if (value.IsBool()) return value.ToBool() ? QStringLiteral("true") : QStringLiteral("false");
  return Quoted(value.ToText());
}

// The occurrence-th later call whose text starts with prefix throws a WordError of that kind.
// FailAt("Document#1.SaveAs", 2) lets the first SaveAs through and fails the second. Only one rule
// is held, and a new call replaces it.
void WordRecord::FailAt(const QString& prefix, int occurrence, WordError::Kind kind) {
  failPrefix_ = prefix;
  failCountdown_ = occurrence;
  failKind_ = kind;
}

// A zero countdown turns Check off, whatever the prefix.
void WordRecord::NoFailure() {
  failPrefix_.clear();
  failCountdown_ = 0;
}

// The names of the objects not yet destroyed, in the order they were made.
QStringList WordRecord::Alive() const { return QStringList(alive_.begin(), alive_.end()); }

// Numbers count from 1 in the order NewDocument made the documents; 0, or any number past the
// last, throws out_of_range.
const DocumentState& WordRecord::Document(int number) const {
  if (number < 1 || number > DocumentCount()) throw std::out_of_range("no such document");
  return *documents_[number - 1];
}

std::vector<QString> WordRecord::Lines(const QString& prefix) const {
  std::vector<QString> lines;
  std::copy_if(log.begin(), log.end(), std::back_inserter(lines),
               [&](const QString& line) { return line.startsWith(prefix); });
  return lines;
}

// Counts per kind within this record. The first Application gets the plain name and the second
// gets "Application#2". Every other kind is numbered from 1, as in "Range#1", so names are unique
// within a record.
QString WordRecord::Made(const QString& kind) {
  const int n = ++counts_[kind];
  QString name = (kind == QLatin1String("Application") && n == 1) ? kind : kind + u'#' + QString::number(n);
  alive_.push_back(name);
  return name;
}

// Names are unique, so this removes at most one entry.
void WordRecord::Released(const QString& name) {
  alive_.erase(std::remove(alive_.begin(), alive_.end(), name), alive_.end());
  if (logReleases) log.push_back(name + QStringLiteral(" released"));
}

void WordRecord::Check(const QString& call) {
  // The countdown falls only on calls that match the prefix. When it reaches zero, the call is
  // logged with " fails" instead of as itself, and later calls pass until FailAt is called again.
  if (failCountdown_ > 0 && call.startsWith(failPrefix_) && --failCountdown_ == 0) {
    log.push_back(call + QStringLiteral(" fails"));
    throw WordError(QStringLiteral("The operation failed (a failure the test asked for)"), failKind_);
  }
}

// Unlike Check, this throws every time. It is how the objects refuse calls they don't offer, after
// logging the call with " fails".
void WordRecord::Fail(const QString& call, const QString& why) {
  log.push_back(call + QStringLiteral(" fails"));
  throw WordError(why);
}

// The record keeps the state too, so Document(n) can still read it after every object for that
// document is released. The name given here is only a first one; RecordingDocuments::Add
// overwrites it with the object's own name.
std::shared_ptr<DocumentState> WordRecord::NewDocument(const QString& name) {
  auto state = std::make_shared<DocumentState>();
  state->name = name;
  documents_.push_back(state);
  return state;
}

namespace {

// What every recording object has: its name and the log it writes to.
class Recording {
 public:
  // record_ is declared before name_, so it is set from the moved argument before Made is called
  // through it; by then record itself is empty.
  Recording(std::shared_ptr<WordRecord> record, const QString& kind)
      : record_(std::move(record)), name_(record_->Made(kind)) {}
  ~Recording() { record_->Released(name_); }
  // A copy would report the same name released twice.
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

  const QString& ObjectName() const { return name_; }

 protected:
  QString CallText(const QString& operation) const { return name_ + u'.' + operation; }
  // The call is checked against the failure rule, then logged.
  void Logged(const QString& call) {
    record_->Check(call);
    record_->Log(call);
  }
  template <typename T>
  T Read(const QString& call, T value, const QString& shown) {
    record_->Check(call);
    // A read is logged as the call, then " -> ", then the value shown, such as "Range#1.Start ->
    // 0".
    record_->Log(call + QStringLiteral(" -> ") + shown);
    return value;
  }

  std::shared_ptr<WordRecord> record_;

 private:
  QString name_;
};

// An object that lives in one document and fails once it is closed.
class InDocument : public Recording {
 public:
  InDocument(std::shared_ptr<WordRecord> record, const QString& kind, std::shared_ptr<DocumentState> document)
      : Recording(std::move(record), kind), document_(std::move(document)) {}

 protected:
  // Callers run this before Check, so a closed document fails without using up a scheduled
  // failure's countdown.
  void MustBeOpen(const QString& call) {
    if (!document_->open) record_->Fail(call, QStringLiteral("The document is closed"));
  }

  std::shared_ptr<DocumentState> document_;
};

// The font name is held by this object alone, while the size belongs to the document and is shared
// by each Font made for it.
class RecordingFont : public wordauto::Font, public InDocument {
 public:
  using InDocument::InDocument;
  QString Name() override {
    const QString call = CallText(QStringLiteral("Name"));
    MustBeOpen(call);
    return Read(call, name_, Quoted(name_));
  }
  void SetName(const QString& name) override {
    const QString call = CallText(QStringLiteral("Name = ") + Quoted(name));
    MustBeOpen(call);
    Logged(call);
    name_ = name;
  }
  float Size() override {
    const QString call = CallText(QStringLiteral("Size"));
    MustBeOpen(call);
    // A size the test set in reportedFontSize is answered instead of the stored one, although
    // SetSize still changes the stored one.
    const float size = record_->reportedFontSize.value_or(document_->fontSize);
    return Read(call, size, Number(size));
  }
  void SetSize(float points) override {
    const QString call = CallText(QStringLiteral("Size = ") + Number(points));
    MustBeOpen(call);
    Logged(call);
    document_->fontSize = points;
  }

 private:
  // Each new Font object starts from this name, so a name set through one Font isn't read back
  // through another.
  QString name_ = QStringLiteral("Liberation Serif");
};

// Alignment and line spacing are held per object, starting at left and 12 points, and they never
// reach the DocumentState.
class RecordingParagraphFormat : public wordauto::ParagraphFormat, public InDocument {
 public:
  using InDocument::InDocument;
  std::int32_t Alignment() override {
    const QString call = CallText(QStringLiteral("Alignment"));
    MustBeOpen(call);
    return Read(call, alignment_, QString::number(alignment_));
  }
  void SetAlignment(std::int32_t alignment) override {
    const QString call = CallText(QStringLiteral("Alignment = ") + QString::number(alignment));
    MustBeOpen(call);
    Logged(call);
    alignment_ = alignment;
  }
  float LineSpacing() override {
    const QString call = CallText(QStringLiteral("LineSpacing"));
    MustBeOpen(call);
    return Read(call, lineSpacing_, Number(lineSpacing_));
  }
  void SetLineSpacing(float points) override {
    const QString call = CallText(QStringLiteral("LineSpacing = ") + Number(points));
    MustBeOpen(call);
    Logged(call);
    lineSpacing_ = points;
  }

 private:
  std::int32_t alignment_ = wordauto::wdAlignParagraphLeft;
  float lineSpacing_ = 12.0f;
};

// The text as the engine stores it: each CR LF, CR or LF one paragraph mark,
// the control characters but tab and the two noncharacters no XML can hold
// left out, a lone half of a surrogate pair U+FFFD.
QString ParagraphMarks(QString text) {
  // CR LF is folded first so that it makes one mark; doing LF first would make two. "A\r\nB\nC"
  // gives "A\rB\rC".
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  text.replace(u'\n', u'\r');
  // Drops each code unit below 0x20 except tab and CR, along with U+FFFE and U+FFFF. Surrogates
  // are kept for the loop below.
  text.removeIf([](QChar c) { return (c.unicode() < 0x20 && c != u'\t' && c != u'\r') || c.unicode() >= 0xfffe; });
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A high half followed by a low half is a whole pair, and both halves are skipped. Any other
    // surrogate stands alone and becomes U+FFFD, so "a", U+D800, "b" gives "a", U+FFFD, "b".
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;  // a whole pair
    else if (text[i].isSurrogate()) text[i] = QChar::ReplacementCharacter;
  }
  return text;
}

// A custom property's text as the engine stores it: line ends as LF, the
// characters that no XML file holds left out.
QString CustomText(const QString& text) { return ParagraphMarks(text).replace(u'\r', u'\n'); }

// A built-in property, by its WdBuiltInProperty, or a custom one, by its
// name.
using PropertyKey = std::variant<std::int32_t, QString>;

// Stands for one property, built-in or custom according to its key. It keeps no value of its own
// but reads and writes the document's maps on each call, so two objects for the same property see
// each other's writes.
class RecordingDocumentProperty : public wordauto::DocumentProperty, public InDocument {
 public:
  RecordingDocumentProperty(std::shared_ptr<WordRecord> record, std::shared_ptr<DocumentState> document,
                            PropertyKey key)
      : InDocument(std::move(record), QStringLiteral("DocumentProperty"), std::move(document)), key_(std::move(key)) {}

  Variant Value() override {
    const QString call = CallText(QStringLiteral("Value"));
    MustBeThere(call);
    const QString value = Stored();
    return Read(call, Variant(value), Quoted(value));
  }
  // The checks run in this order: the property is still there, then the scheduled failure, then
  // the type, so only text is ever stored. A custom value keeps its line ends as LF, while a
  // built-in one has them turned into spaces: "A\r\nB" is stored as "A\nB" or as "A B".
  void SetValue(const Variant& value) override {
    const QString call = CallText(QStringLiteral("Value = ") + Described(value));
    MustBeThere(call);
    record_->Check(call);
    if (!value.IsText()) record_->Fail(call, QStringLiteral("Type mismatch"));
    record_->Log(call);
    Stored() = Custom() ? CustomText(value.ToText()) : ParagraphMarks(value.ToText()).replace(u'\r', u' ');
  }
  void Delete() override {
    const QString call = CallText(QStringLiteral("Delete()"));
    MustBeThere(call);
    record_->Check(call);
    if (!Custom()) record_->Fail(call, QStringLiteral("A built-in property can't be deleted"));
    record_->Log(call);
    // Deleting leaves this object behind, and its next call fails in MustBeThere.
    document_->customProperties.erase(*Custom());
  }

 private:
  // Null when the key is a built-in one.
  const QString* Custom() const { return std::get_if<QString>(&key_); }
  // A custom property must still be in the document.
  void MustBeThere(const QString& call) {
    MustBeOpen(call);
    if (Custom() && !document_->customProperties.count(*Custom()))
      record_->Fail(call, QStringLiteral("The property is gone"));
  }
  QString& Stored() {
    // Returns a reference into the document's maps, so an assignment to the result writes to the
    // document.
    if (Custom()) return document_->customProperties[*Custom()];
    return document_->properties[std::get<std::int32_t>(key_)];
  }

  PropertyKey key_;
};

class RecordingDocumentProperties : public wordauto::DocumentProperties, public InDocument {
 public:
  RecordingDocumentProperties(std::shared_ptr<WordRecord> record, std::shared_ptr<DocumentState> document)
      : InDocument(std::move(record), QStringLiteral("DocumentProperties"), std::move(document)) {}

  std::shared_ptr<wordauto::DocumentProperty> Add(const QString& Name, bool LinkToContent, const Variant& Type,
                                                  const Variant& Value, const Variant& LinkSource) override {
    const QString call =
        CallText(QStringLiteral("Add(%1, %2, %3, %4, %5)")
                     .arg(Quoted(Name), LinkToContent ? QStringLiteral("true") : QStringLiteral("false"),
                          Described(Type), Described(Value), Described(LinkSource)));
    MustBeOpen(call);
    record_->Check(call);
    // Only these are offered: a non-empty, one-line name that CustomText leaves unchanged, no
    // link, the string type and a text value. An existing property with the same name is
    // overwritten below, not refused.
    if (Name.isEmpty() || CustomText(Name) != Name || Name.contains(u'\n') || LinkToContent || !LinkSource.IsEmpty() ||
        !Type.IsInt() || Type.ToInt() != wordauto::msoPropertyTypeString || !Value.IsText())
      record_->Fail(call, QStringLiteral("Only a text property of a name of one line is offered"));
    document_->customProperties[Name] = CustomText(Value.ToText());
    // The object is made after the value is stored, so its MustBeThere finds the property.
    auto property = std::make_shared<RecordingDocumentProperty>(record_, document_, Name);
    record_->Log(call + QStringLiteral(" -> ") + property->ObjectName());
    return property;
  }
};

// Holds start_ and end_ as UTF-16 positions into the document's text, whose last unit is the final
// mark. Edits made through other ranges don't move them.
class RecordingRange : public wordauto::Range, public InDocument {
 public:
  RecordingRange(std::shared_ptr<WordRecord> record, std::shared_ptr<DocumentState> document, std::int32_t start,
                 std::int32_t end)
      : InDocument(std::move(record), QStringLiteral("Range"), std::move(document)), start_(start), end_(end) {}

  QString Text() override {
    const QString call = CallText(QStringLiteral("Text"));
    MustBeOpen(call);
    const QString text = document_->text.mid(start_, end_ - start_);
    return Read(call, text, Quoted(text));
  }
  void SetText(const QString& text) override {
    const QString call = CallText(QStringLiteral("Text = ") + Quoted(text));
    MustBeOpen(call);
    Logged(call);
    const QString marks = ParagraphMarks(text);
    // When the range reaches the document's end, the final mark is kept out of the replacement and
    // the range still ends after it. On "Hello\r" with range 0..6, writing "" replaces 0..5 and
    // leaves "\r" with the range 0..1. With range 1..4, writing "ipp" gives "Hippo\r" and keeps
    // 1..4.
    const bool coversFinalMark = end_ == Length();
    const std::int32_t replacedEnd = coversFinalMark ? end_ - 1 : end_;
    document_->text.replace(start_, replacedEnd - start_, marks);
    end_ = start_ + static_cast<std::int32_t>(marks.size()) + (coversFinalMark ? 1 : 0);
  }
  std::int32_t Start() override {
    const QString call = CallText(QStringLiteral("Start"));
    MustBeOpen(call);
    return Read(call, start_, QString::number(start_));
  }
  void SetStart(std::int32_t position) override {
    const QString call = CallText(QStringLiteral("Start = ") + QString::number(position));
    MustBeOpen(call);
    Logged(call);
    // The start is clamped to the text and drags the end along with it: on "Hello\r" with range
    // 1..2, Start = 4 gives 4..4.
    start_ = std::clamp(position, 0, Length());
    end_ = std::max(end_, start_);
    CollapsedAtTheEnd();
  }
  std::int32_t End() override {
    const QString call = CallText(QStringLiteral("End"));
    MustBeOpen(call);
    return Read(call, end_, QString::number(end_));
  }
  void SetEnd(std::int32_t position) override {
    const QString call = CallText(QStringLiteral("End = ") + QString::number(position));
    MustBeOpen(call);
    Logged(call);
    // On "Hi\r", End = 99 clamps to 3. An end set before the start pulls the start back to it.
    end_ = std::clamp(position, 0, Length());
    start_ = std::min(start_, end_);
    CollapsedAtTheEnd();
  }
  void InsertParagraphAfter() override {
    const QString call = CallText(QStringLiteral("InsertParagraphAfter()"));
    MustBeOpen(call);
    Logged(call);
    // The mark goes in at end_, and the range grows over it. "AB\r" with range 0..1 becomes
    // "A\rB\r" with 0..2. With the range over the final mark, "A\r" with 0..2 becomes "A\r\r" with
    // 0..3.
    document_->text.insert(end_, u'\r');
    ++end_;
  }
  std::shared_ptr<wordauto::Font> Font() override {
    const QString call = CallText(QStringLiteral("Font"));
    MustBeOpen(call);
    record_->Check(call);
    // Each call makes a new Font with its own name and log entry; the new Font shares only the
    // document.
    auto font = std::make_shared<RecordingFont>(record_, QStringLiteral("Font"), document_);
    record_->Log(call + QStringLiteral(" -> ") + font->ObjectName());
    return font;
  }
  std::shared_ptr<wordauto::ParagraphFormat> ParagraphFormat() override {
    const QString call = CallText(QStringLiteral("ParagraphFormat"));
    MustBeOpen(call);
    record_->Check(call);
    auto format = std::make_shared<RecordingParagraphFormat>(record_, QStringLiteral("ParagraphFormat"), document_);
    record_->Log(call + QStringLiteral(" -> ") + format->ObjectName());
    return format;
  }
  void Select() override {
    const QString call = CallText(QStringLiteral("Select()"));
    MustBeOpen(call);
    Logged(call);
  }

 private:
  std::int32_t Length() const { return static_cast<std::int32_t>(document_->text.size()); }
  // An empty range can't lie after the final mark.
  void CollapsedAtTheEnd() {
    // On "Hello\r", collapsing 0..6 gives 6..6, which lies after the final mark, so it is moved to
    // 5..5, before the mark.
    if (start_ == end_ && end_ == Length()) start_ = end_ = Length() - 1;
  }

  std::int32_t start_;
  std::int32_t end_;
};

// An omitted position takes the default, and any other is clamped to the text. Callers check for
// an int first.
std::int32_t Position(const Variant& value, std::int32_t omitted, std::int32_t length) {
  if (value.IsEmpty()) return omitted;
  return std::clamp(value.ToInt(), 0, length);
}

// What an application and its collections share: the documents it made that
// are still open, as the word processor keeps them.
struct Instance {
  std::shared_ptr<WordRecord> record;
  // Holding each Document object here lets ActiveDocument hand back the same object that Add
  // returned. The list keeps the order in which documents were added.
  std::vector<std::pair<std::shared_ptr<DocumentState>, std::shared_ptr<wordauto::Document>>> documents;

  // Closed documents leave the list only when Prune runs, which happens on Close, Add and
  // ActiveDocument.
  void Prune() {
    documents.erase(std::remove_if(documents.begin(), documents.end(), [](const auto& d) { return !d.first->open; }),
                    documents.end());
  }
};

class RecordingDocument : public wordauto::Document, public InDocument {
 public:
  RecordingDocument(std::shared_ptr<WordRecord> record, std::shared_ptr<DocumentState> state,
                    std::weak_ptr<Instance> instance)
      : InDocument(std::move(record), QStringLiteral("Document"), std::move(state)), instance_(std::move(instance)) {}

  void Activate() override {
    const QString call = CallText(QStringLiteral("Activate()"));
    MustBeOpen(call);
    Logged(call);
  }
  // Start defaults to 0 and End to the text's length, and the end is raised to at least the start.
  // Range(4, 2) gives 4..4, and Range(Empty, 99) on "Hello\r" gives 0..6. A position that is not
  // an int fails, but only after the scheduled failure is checked.
  std::shared_ptr<wordauto::Range> Range(const Variant& Start, const Variant& End) override {
    const QString call = CallText(QStringLiteral("Range(%1, %2)").arg(Described(Start), Described(End)));
    MustBeOpen(call);
    record_->Check(call);
    const auto length = static_cast<std::int32_t>(document_->text.size());
    if ((!Start.IsEmpty() && !Start.IsInt()) || (!End.IsEmpty() && !End.IsInt()))
      record_->Fail(call, QStringLiteral("Type mismatch"));
    const std::int32_t start = Position(Start, 0, length);
    const std::int32_t end = std::max(start, Position(End, length, length));
    auto range = std::make_shared<RecordingRange>(record_, document_, start, end);
    record_->Log(call + QStringLiteral(" -> ") + range->ObjectName());
    return range;
  }
  std::shared_ptr<wordauto::DocumentProperty> BuiltInDocumentProperties(const Variant& Index) override {
    const QString call = CallText(QStringLiteral("BuiltInDocumentProperties(%1)").arg(Described(Index)));
    MustBeOpen(call);
    record_->Check(call);
    // Only Title and Author are offered; any other index, or one that is not an int, fails.
    if (!Index.IsInt() || (Index.ToInt() != wordauto::wdPropertyTitle && Index.ToInt() != wordauto::wdPropertyAuthor))
      record_->Fail(call, QStringLiteral("This property is not offered"));
    auto property = std::make_shared<RecordingDocumentProperty>(record_, document_, Index.ToInt());
    record_->Log(call + QStringLiteral(" -> ") + property->ObjectName());
    return property;
  }
  std::shared_ptr<wordauto::DocumentProperties> CustomDocumentProperties() override {
    const QString call = CallText(QStringLiteral("CustomDocumentProperties"));
    MustBeOpen(call);
    record_->Check(call);
    auto properties = std::make_shared<RecordingDocumentProperties>(record_, document_);
    record_->Log(call + QStringLiteral(" -> ") + properties->ObjectName());
    return properties;
  }
  void SaveAs(const Variant& FileName, const Variant& FileFormat, const Variant& LockComments, const Variant& Password,
              const Variant& AddToRecentFiles, const Variant& WritePassword, const Variant& ReadOnlyRecommended,
              const Variant& EmbedTrueTypeFonts, const Variant& SaveNativePictureFormat, const Variant& SaveFormsData,
              const Variant& SaveAsAOCELetter, const Variant& Encoding, const Variant& InsertLineBreaks,
              const Variant& AllowSubstitutions, const Variant& LineEnding, const Variant& AddBiDiMarks) override {
    const std::pair<const char*, const Variant*> arguments[] = {
        {"FileName", &FileName},
        {"FileFormat", &FileFormat},
        {"LockComments", &LockComments},
        {"Password", &Password},
        {"AddToRecentFiles", &AddToRecentFiles},
        {"WritePassword", &WritePassword},
        {"ReadOnlyRecommended", &ReadOnlyRecommended},
        {"EmbedTrueTypeFonts", &EmbedTrueTypeFonts},
        {"SaveNativePictureFormat", &SaveNativePictureFormat},
        {"SaveFormsData", &SaveFormsData},
        {"SaveAsAOCELetter", &SaveAsAOCELetter},
        {"Encoding", &Encoding},
        {"InsertLineBreaks", &InsertLineBreaks},
        {"AllowSubstitutions", &AllowSubstitutions},
        {"LineEnding", &LineEnding},
        {"AddBiDiMarks", &AddBiDiMarks},
    };
    QStringList given;
    bool othersGiven = false;
    // Only the arguments actually given are shown, each with its name. Anything given besides
    // FileName and FileFormat makes the save refused.
    for (const auto& [name, value] : arguments) {
      if (value->IsEmpty()) continue;
      given << QLatin1String(name) + QStringLiteral(": ") + Described(*value);
      // The pointer, not the name, tells the two offered arguments apart.
      if (value != &FileName && value != &FileFormat) othersGiven = true;
    }
    const QString call = CallText(QStringLiteral("SaveAs(") + given.join(QStringLiteral(", ")) + u')');
    MustBeOpen(call);
    record_->Check(call);
    // A non-empty text name is required, and the format must be either omitted or wdFormatPDF.
    if (!FileName.IsText() || FileName.ToText().isEmpty() || othersGiven ||
        !(FileFormat.IsEmpty() || (FileFormat.IsInt() && FileFormat.ToInt() == wordauto::wdFormatPDF)))
      record_->Fail(call, QStringLiteral("This save is not offered"));
    if (record_->writeFiles) {
      QFile file(FileName.ToText());
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) record_->Fail(call, file.errorString());
      // The file written is a first line, "word" or "pdf", followed by the document's text in
      // UTF-8, so a test can tell which kind of save it made.
      file.write((FileFormat.IsEmpty() ? QByteArray("word\n") : QByteArray("pdf\n")) + document_->text.toUtf8());
    }
    record_->Log(call);
    // onSave runs after the log entry, so it sees the save already recorded.
    if (record_->onSave) record_->onSave(FileName.ToText());
  }
  void Close(const Variant& SaveChanges, const Variant& OriginalFormat, const Variant& RouteDocument) override {
    const QString call =
        CallText(QStringLiteral("Close(%1, %2, %3)")
                     .arg(Described(SaveChanges), Described(OriginalFormat), Described(RouteDocument)));
    MustBeOpen(call);
    Logged(call);
    // The arguments are only logged. Closing marks the state closed, and from then on each object
    // of this document fails MustBeOpen.
    document_->open = false;
    // The word processor lets go of a closed document.
    if (auto instance = instance_.lock()) instance->Prune();
  }
  std::int32_t ComputeStatistics(std::int32_t Statistic, const Variant& IncludeFootnotesAndEndnotes) override {
    const QString call = CallText(
        QStringLiteral("ComputeStatistics(%1, %2)").arg(Statistic).arg(Described(IncludeFootnotesAndEndnotes)));
    MustBeOpen(call);
    record_->Check(call);
    if (!IncludeFootnotesAndEndnotes.IsEmpty() ||
        (Statistic != wordauto::wdStatisticWords && Statistic != wordauto::wdStatisticPages))
      record_->Fail(call, QStringLiteral("This statistic is not offered"));
    // Pages come from record_->pages as the test set it. Words are runs of text between
    // whitespace, and CR counts as whitespace, so "A\rB\r" counts 2.
    const auto value = static_cast<std::int32_t>(
        Statistic == wordauto::wdStatisticPages
            ? record_->pages
            : document_->text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size());
    return Read(call, value, QString::number(value));
  }

 private:
  // Weak because Instance holds this Document in its list, and a strong pointer back would keep
  // both alive. Once the application is gone, Close has no list to prune.
  std::weak_ptr<Instance> instance_;
};

class RecordingDocuments : public wordauto::Documents, public Recording {
 public:
  RecordingDocuments(std::shared_ptr<Instance> instance)
      : Recording(instance->record, QStringLiteral("Documents")), instance_(std::move(instance)) {}

  std::shared_ptr<wordauto::Document> Add(const Variant& Template, const Variant& NewTemplate,
                                          const Variant& DocumentType, const Variant& Visible) override {
    const QString call =
        CallText(QStringLiteral("Add(%1, %2, %3, %4)")
                     .arg(Described(Template), Described(NewTemplate), Described(DocumentType), Described(Visible)));
    record_->Check(call);
    if (!Template.IsEmpty() || !NewTemplate.IsEmpty() || !DocumentType.IsEmpty() || !Visible.IsEmpty())
      record_->Fail(call, QStringLiteral("Only a blank document is offered"));
    // The number counts every document in the record, including closed ones and those made by
    // other applications.
    const int number = record_->DocumentCount() + 1;
    auto state = record_->NewDocument(QStringLiteral("Document#") + QString::number(number));
    auto document = std::make_shared<RecordingDocument>(record_, state, instance_);
    // The state takes the object's own name from Made, and that is the name ActiveDocument logs.
    state->name = document->ObjectName();
    // Closed documents are dropped, then the new one goes last, which is where ActiveDocument
    // looks.
    instance_->Prune();
    instance_->documents.emplace_back(state, document);
    record_->Log(call + QStringLiteral(" -> ") + document->ObjectName());
    return document;
  }

 private:
  std::shared_ptr<Instance> instance_;
};

// Texts as the log writes a list of them: ["a", "b"].
QString QuotedList(const QStringList& texts) {
  QStringList quoted;
  for (const QString& text : texts) quoted << Quoted(text);
  return u'[' + quoted.join(QStringLiteral(", ")) + u']';
}

class RecordingApplication : public wordauto::Application, public Recording {
 public:
  // The Recording base is built first and copies record, so the later move into Instance leaves it
  // intact.
  explicit RecordingApplication(std::shared_ptr<WordRecord> record)
      : Recording(record, QStringLiteral("Application")),
        instance_(std::make_shared<Instance>(Instance{std::move(record), {}})) {}

  void SetVisible(bool visible) override {
    Logged(CallText(QStringLiteral("Visible = ")) + (visible ? QStringLiteral("true") : QStringLiteral("false")));
  }
  QString Version() override {
    const QString version = record_->version;
    return Read(CallText(QStringLiteral("Version")), version, Quoted(version));
  }
  std::shared_ptr<wordauto::Documents> Documents() override {
    const QString call = CallText(QStringLiteral("Documents"));
    record_->Check(call);
    auto documents = std::make_shared<RecordingDocuments>(instance_);
    record_->Log(call + QStringLiteral(" -> ") + documents->ObjectName());
    return documents;
  }
  std::shared_ptr<wordauto::Document> ActiveDocument() override {
    const QString call = CallText(QStringLiteral("ActiveDocument"));
    record_->Check(call);
    // Answers the last document added that is still open; when none is open, the call fails.
    instance_->Prune();
    if (instance_->documents.empty()) record_->Fail(call, QStringLiteral("No document is open"));
    auto document = instance_->documents.back().second;
    record_->Log(call + QStringLiteral(" -> ") + instance_->documents.back().first->name);
    return document;
  }
  void Quit(const Variant& SaveChanges, const Variant& OriginalFormat, const Variant& RouteDocument) override {
    Logged(CallText(QStringLiteral("Quit(%1, %2, %3)")
                        .arg(Described(SaveChanges), Described(OriginalFormat), Described(RouteDocument))));
    // Each open document is marked closed, so Document objects that callers still hold fail from
    // now on, and the list is emptied.
    for (const auto& document : instance_->documents) document.first->open = false;
    instance_->documents.clear();
  }
  QStringList GetSpellingSuggestions(const QString& Word, const Variant& CustomDictionary,
                                     const Variant& IgnoreUppercase, const Variant& MainDictionary) override {
    // misspelt maps each misspelt word to its suggestions, and a word not in it gets none.
    const auto found = record_->misspelt.find(Word);
    const QStringList suggestions = found == record_->misspelt.end() ? QStringList() : found->second;
    return Read(
        SpellingCall(QStringLiteral("GetSpellingSuggestions"), Word, CustomDictionary, IgnoreUppercase, MainDictionary),
        suggestions, QuotedList(suggestions));
  }
  std::vector<bool> CheckSpellingOfWords(const QStringList& Words, const Variant& MainDictionary) override {
    std::vector<bool> valid;
    QStringList shown;
    for (const QString& word : Words) {
      // A word is valid unless it is a key of misspelt; MainDictionary is only logged.
      valid.push_back(!record_->misspelt.count(word));
      shown << (valid.back() ? QStringLiteral("true") : QStringLiteral("false"));
    }
    return Read(
        CallText(QStringLiteral("CheckSpellingOfWords(%1, %2)").arg(QuotedList(Words), Described(MainDictionary))),
        valid, u'[' + shown.join(QStringLiteral(", ")) + u']');
  }

 private:
  QString SpellingCall(const QString& operation, const QString& word, const Variant& customDictionary,
                       const Variant& ignoreUppercase, const Variant& mainDictionary) const {
    return CallText(QStringLiteral("%1(%2, %3, %4, %5)")
                        .arg(operation, Quoted(word), Described(customDictionary), Described(ignoreUppercase),
                             Described(mainDictionary)));
  }

  std::shared_ptr<Instance> instance_;
};

}  // namespace

std::shared_ptr<wordauto::Application> NewRecordingApplication(std::shared_ptr<WordRecord> record) {
  return std::make_shared<RecordingApplication>(std::move(record));
}

wordauto::ServerFactory RecordingServer(std::shared_ptr<WordRecord> record) {
  // Each call of the factory logs "new instance" and makes a new application on the same record,
  // so the second application is named "Application#2".
  return [record = std::move(record)] {
    record->Log(QStringLiteral("new instance"));
    return NewRecordingApplication(record);
  };
}

}  // namespace testsupport
