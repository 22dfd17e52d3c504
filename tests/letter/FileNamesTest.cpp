#include "FileNames.h"

#include <gtest/gtest.h>

namespace {

using letter::SuggestedFileName;
using letter::WithExtension;

struct ExtensionCase {
  const char16_t* chosen;
  const char16_t* extension;
  const char16_t* saved;
};

TEST(WithExtension, ReplacesOnlyWhatFollowsTheLastDotOfTheFilesOwnName) {
  const ExtensionCase cases[] = {
      // No extension: appended.
      {u"/home/jane/letter", u".docx", u"/home/jane/letter.docx"},
      // Another extension: replaced; the right one: kept once.
      {u"/home/jane/letter.txt", u".docx", u"/home/jane/letter.docx"},
      {u"/home/jane/letter.docx", u".docx", u"/home/jane/letter.docx"},
      {u"/home/jane/letter.docx", u".pdf", u"/home/jane/letter.pdf"},
      {u"/home/jane/letter.pdf", u".doc", u"/home/jane/letter.doc"},
      {u"/home/jane/letter.tar.gz", u".pdf", u"/home/jane/letter.tar.pdf"},
      {u"/home/jane/letter.", u".pdf", u"/home/jane/letter.pdf"},
      // A dot followed by text with a space belongs to the name: initials,
      // titles, the suggested name of a sender with a dot.
      {u"/home/jane/J. R. Smith cover letter", u".docx", u"/home/jane/J. R. Smith cover letter.docx"},
      {u"/home/jane/Dr. Jane Doe cover letter", u".pdf", u"/home/jane/Dr. Jane Doe cover letter.pdf"},
      {u"/home/jane/A. B cover letter", u".doc", u"/home/jane/A. B cover letter.doc"},
      {u"/home/jane/J. R. Smith cover letter.docx", u".docx",
       u"/home/jane/J. R. Smith cover letter.docx"},
      {u"/home/jane/J. R. Smith.txt", u".pdf", u"/home/jane/J. R. Smith.pdf"},
      {u"/home/jane/letter. ", u".pdf", u"/home/jane/letter. .pdf"},
      // A dot in a folder name never counts.
      {u"/home/jane.doe/letter", u".docx", u"/home/jane.doe/letter.docx"},
      {u"/home/jane.doe/letters v2.1/letter", u".pdf", u"/home/jane.doe/letters v2.1/letter.pdf"},
      // A name that begins with a dot is a hidden file's, not an extension.
      {u"/home/jane/.letter", u".docx", u"/home/jane/.letter.docx"},
      {u".letter", u".docx", u".letter.docx"},
      {u"/home/jane/.letter.txt", u".docx", u"/home/jane/.letter.docx"},
      // Backslashes and colons are ordinary in a file name here, and no
      // extension holds one.
      {u"/home/jane/draft.v2:final", u".pdf", u"/home/jane/draft.v2:final.pdf"},
      {u"/home/jane/a.b\\letter", u".pdf", u"/home/jane/a.b\\letter.pdf"},
      // Other letters pass as they are.
      {u"/tmp/Zoë #1 100% lettre.txt", u".docx", u"/tmp/Zoë #1 100% lettre.docx"},
      {u"", u".docx", u".docx"},
  };
  for (const auto& c : cases) {
    const QString chosen = QString::fromUtf16(c.chosen);
    EXPECT_EQ(WithExtension(chosen, QString::fromUtf16(c.extension)), QString::fromUtf16(c.saved))
        << chosen.toStdString() << " with " << QString::fromUtf16(c.extension).toStdString();
  }
}

TEST(SuggestedFileName, IsTheSendersNameAsAFileName) {
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"Jane Doe", u"Jane Doe cover letter"},
      {u"", u" cover letter"},
      {u"  J. R. Smith ", u"  J. R. Smith  cover letter"},
      {u"AC/DC", u"AC-DC cover letter"},
      {u"../../etc/x", u"..-..-etc-x cover letter"},
      {u"Back\\slash", u"Back\\slash cover letter"},
      {u"Jane \"JD\" Doe", u"Jane 'JD' Doe cover letter"},
  };
  for (const auto& [name, suggested] : cases)
    EXPECT_EQ(SuggestedFileName(QString::fromUtf16(name)), QString::fromUtf16(suggested));
}

}  // namespace
