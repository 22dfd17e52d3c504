#pragma once
// Word's object model as the program uses it: Application, Documents,
// Document, Range, Font, ParagraphFormat, DocumentProperty and
// DocumentProperties, with Word's published constants.
//
// Every operation either does what it says or throws WordError, with the word
// processor's own text where there is one. Nothing is retried. Objects are
// handed out as shared references; a caller releases one by dropping it.
//
// Texts are UTF-16 (QString) and pass unchanged in both directions.
//
// What a document looks like through this model:
// - A document is a sequence of paragraphs, each ending in a paragraph mark
//   "\r". The last one is the final mark, which can't be deleted; a new
//   document holds only the final mark.
// - Positions (Range.Start, Range.End) count UTF-16 code units from the start
//   of the document, a paragraph mark counting one. The whole range of a
//   document spans [0, length], the final mark included.
// - Range.Text reads the text covered, each paragraph end as "\r"; a range
//   that reaches the end of the document includes the final mark, so the whole
//   range of a new document reads "\r".
// - Setting Range.Text replaces the covered text. Each CR LF, lone CR or lone
//   LF in the new text becomes one paragraph mark. A covered final mark
//   survives after the new text. Afterwards the range spans the text written
//   (and the final mark when it covered it).
// - InsertParagraphAfter puts a paragraph mark after the range's text, and the
//   range then includes it. A collapsed range at the document's end lies in
//   the last paragraph, before its mark.
// - Font and paragraph settings apply to what the range covers; on an empty
//   range, to its paragraph and to text written there later.

#include "wordauto/Variant.h"
#include "wordauto/WordError.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace wordauto {

// WdParagraphAlignment
inline constexpr std::int32_t wdAlignParagraphLeft = 0;
inline constexpr std::int32_t wdAlignParagraphCenter = 1;
inline constexpr std::int32_t wdAlignParagraphRight = 2;
// WdSaveFormat
inline constexpr std::int32_t wdFormatPDF = 17;
// WdSaveOptions
inline constexpr std::int32_t wdDoNotSaveChanges = 0;
// WdBuiltInProperty
inline constexpr std::int32_t wdPropertyTitle = 1;
inline constexpr std::int32_t wdPropertyAuthor = 3;
// MsoDocProperties
inline constexpr std::int32_t msoPropertyTypeString = 4;
// WdStatistic
inline constexpr std::int32_t wdStatisticWords = 0;
inline constexpr std::int32_t wdStatisticPages = 2;

class Font {
 public:
  virtual ~Font() = default;
  virtual QString Name() = 0;
  virtual void SetName(const QString& name) = 0;
  virtual float Size() = 0;  // points
  virtual void SetSize(float points) = 0;
};

class ParagraphFormat {
 public:
  virtual ~ParagraphFormat() = default;
  virtual std::int32_t Alignment() = 0;
  virtual void SetAlignment(std::int32_t alignment) = 0;
  // Points on a rule of multiples of 12 points: 12 is single spacing, 24
  // double, 10 is 10/12 of a line.
  virtual float LineSpacing() = 0;
  virtual void SetLineSpacing(float points) = 0;
};

class Range {
 public:
  virtual ~Range() = default;
  virtual QString Text() = 0;
  virtual void SetText(const QString& text) = 0;
  virtual std::int32_t Start() = 0;
  virtual void SetStart(std::int32_t position) = 0;
  virtual std::int32_t End() = 0;
  virtual void SetEnd(std::int32_t position) = 0;
  virtual void InsertParagraphAfter() = 0;
  // A new font or paragraph-format object for each call, bound to this range
  // as it is when the setting is made.
  virtual std::shared_ptr<wordauto::Font> Font() = 0;
  virtual std::shared_ptr<wordauto::ParagraphFormat> ParagraphFormat() = 0;
  virtual void Select() = 0;
};

// One of a document's properties, built-in or custom. A file saved
// afterwards carries it: a built-in one in a PDF as well as a Word document,
// a custom one only in a Word document. Setting any kind of value but a text
// is a failure.
// - A built-in property's value is a text of one line ("" until it is set):
//   each CR LF, lone CR or lone LF in a text it is given becomes a space, and
//   the other characters that a document's text leaves out are left out.
// - A custom text property's value is the text it was given, as a Word
//   document keeps it: each CR LF or lone CR becomes LF, the control
//   characters but tab and LF are left out, and so are U+FFFE and U+FFFF;
//   a lone surrogate becomes U+FFFD.
class DocumentProperty {
 public:
  virtual ~DocumentProperty() = default;
  virtual Variant Value() = 0;
  virtual void SetValue(const Variant& value) = 0;
  // Takes a custom property out of its document; a built-in one can't be
  // (a failure), nor one that is gone already. Every later call of a
  // property object of its name fails, until a property of that name is
  // added again.
  virtual void Delete() = 0;
};

// A document's custom properties.
class DocumentProperties {
 public:
  virtual ~DocumentProperties() = default;
  // A new text property: Name not empty, LinkToContent false, Type
  // msoPropertyTypeString, Value a text (kept as DocumentProperty says),
  // LinkSource omitted; any other argument is a failure. A property of that
  // name that is already there is replaced. A new property object for each
  // call.
  virtual std::shared_ptr<DocumentProperty> Add(const QString& Name, bool LinkToContent,
                                                const Variant& Type = EmptyParam, const Variant& Value = EmptyParam,
                                                const Variant& LinkSource = EmptyParam) = 0;
};

class Document {
 public:
  virtual ~Document() = default;
  virtual void Activate() = 0;
  // Start and End omitted: the whole document.
  virtual std::shared_ptr<wordauto::Range> Range(const Variant& Start = EmptyParam,
                                                 const Variant& End = EmptyParam) = 0;
  // Index: wdPropertyTitle or wdPropertyAuthor; any other index is a
  // failure. A new property object for each call.
  virtual std::shared_ptr<DocumentProperty> BuiltInDocumentProperties(const Variant& Index) = 0;
  // The document's custom properties, none in a new document. A new
  // collection object for each call.
  virtual std::shared_ptr<DocumentProperties> CustomDocumentProperties() = 0;
  // FileName: a local path. FileFormat omitted: the word processor's default
  // Word format; wdFormatPDF: a PDF. Any other format, and any other argument
  // given, is a failure. An existing file is replaced; the document stays open.
  virtual void SaveAs(const Variant& FileName, const Variant& FileFormat = EmptyParam,
                      const Variant& LockComments = EmptyParam, const Variant& Password = EmptyParam,
                      const Variant& AddToRecentFiles = EmptyParam, const Variant& WritePassword = EmptyParam,
                      const Variant& ReadOnlyRecommended = EmptyParam, const Variant& EmbedTrueTypeFonts = EmptyParam,
                      const Variant& SaveNativePictureFormat = EmptyParam, const Variant& SaveFormsData = EmptyParam,
                      const Variant& SaveAsAOCELetter = EmptyParam, const Variant& Encoding = EmptyParam,
                      const Variant& InsertLineBreaks = EmptyParam, const Variant& AllowSubstitutions = EmptyParam,
                      const Variant& LineEnding = EmptyParam, const Variant& AddBiDiMarks = EmptyParam) = 0;
  // SaveChanges wdDoNotSaveChanges: closed, nothing saved or asked.
  virtual void Close(const Variant& SaveChanges = EmptyParam, const Variant& OriginalFormat = EmptyParam,
                     const Variant& RouteDocument = EmptyParam) = 0;

  // wdStatisticWords: the words of the document's text, as the word
  // processor counts them; wdStatisticPages: its pages as it lays them out.
  // Any other statistic, and IncludeFootnotesAndEndnotes given, is a failure.
  virtual std::int32_t ComputeStatistics(std::int32_t Statistic,
                                         const Variant& IncludeFootnotesAndEndnotes = EmptyParam) = 0;
};

class Documents {
 public:
  virtual ~Documents() = default;
  // All four omitted: a new blank document, which becomes the active one. Its
  // language is the user's (QLocale(), English (United States) for the C
  // locale), which a Word document saved from it carries.
  virtual std::shared_ptr<Document> Add(const Variant& Template = EmptyParam, const Variant& NewTemplate = EmptyParam,
                                        const Variant& DocumentType = EmptyParam,
                                        const Variant& Visible = EmptyParam) = 0;
};

class Application {
 public:
  // Releasing the last reference to an instance that was not told to quit
  // still ends it: no word processor outlives its application object.
  virtual ~Application() = default;
  virtual void SetVisible(bool visible) = 0;
  // "16.0" when the instance writes Word 2007+ documents and PDF, "11.0" when
  // it writes only Word 97 documents.
  virtual QString Version() = 0;
  virtual std::shared_ptr<wordauto::Documents> Documents() = 0;
  // The document that Documents.Add made last and that is still open.
  virtual std::shared_ptr<Document> ActiveDocument() = 0;
  // SaveChanges wdDoNotSaveChanges: the instance ends without saving or asking.
  virtual void Quit(const Variant& SaveChanges = EmptyParam, const Variant& OriginalFormat = EmptyParam,
                    const Variant& RouteDocument = EmptyParam) = 0;

  // The word processor's own spell checker. MainDictionary names the
  // language, a BCP 47 tag ("en-US", "de"); omitted, US English. When there is
  // no dictionary for that language, English is checked if there is one (US
  // first); with neither the call throws WordError. Words in capitals are
  // checked too. CustomDictionary and IgnoreUppercase are not offered.
  //
  // What the checker offers instead of Word, best first; nothing for a word
  // spelt correctly.
  virtual QStringList GetSpellingSuggestions(const QString& Word, const Variant& CustomDictionary = EmptyParam,
                                             const Variant& IgnoreUppercase = EmptyParam,
                                             const Variant& MainDictionary = EmptyParam) = 0;
  // Not Word's: whether each of Words is spelt correctly, in order, in one
  // call into the word processor (Word's CheckSpelling asks about one word a
  // call, which the program never does).
  virtual std::vector<bool> CheckSpellingOfWords(const QStringList& Words,
                                                 const Variant& MainDictionary = EmptyParam) = 0;
};

}  // namespace wordauto
