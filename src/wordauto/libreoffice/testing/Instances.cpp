/*
 * Test helpers that read the LibreOffice engine's private objects. They provide a server factory
 * for applications with given bounds, the engine process's id, profile root and pipe name, and
 * each paragraph's text, alignment, line spacing, fonts and sizes as Writer holds them.
 * InstanceProbe is the route to the private members. The paragraph read runs inside the document's
 * own Call.
 */
#include "wordauto/libreoffice/testing/Instances.h"

#include "wordauto/libreoffice/Application.h"
#include "wordauto/libreoffice/Document.h"
#include "wordauto/libreoffice/UnoRuntime.h"
#include "wordauto/libreoffice/WordToWriter.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include <stdexcept>

namespace lo {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

// What this library reads of the engine's objects, which keep it private.
struct InstanceProbe {
  // Dereferences the session without a check, so the application must have one.
  static const Session& SessionOf(ApplicationImpl& application) { return *application.session_; }
  static EngineInfo Info(const Session& session) {
    return {session.process_.Pid(), session.ProfileRoot(), session.pipeName_};
  }
  // The document's text in the engine, the held write sent first.
  static Reference<css::text::XText> Text(DocumentImpl& document) {
    // Sending the held write first makes the text include writes not yet passed to Writer.
    document.SendHeld();
    return document.text_;
  }
};

wordauto::ServerFactory EngineServer(const Bounds& bounds) {
  // Each call of the factory makes a new application with its own copy of the bounds.
  return [bounds] { return std::shared_ptr<wordauto::Application>(NewApplication(bounds)); };
}

EngineInfo InfoOf(wordauto::Application& application) {
  auto* impl = dynamic_cast<ApplicationImpl*>(&application);
  // An application of another engine throws invalid_argument, not WordError.
  if (!impl) throw std::invalid_argument("not an instance of the LibreOffice engine");
  return InstanceProbe::Info(InstanceProbe::SessionOf(*impl));
}

std::vector<HeldParagraph> Paragraphs(wordauto::Document& document) {
  auto* impl = dynamic_cast<DocumentImpl*>(&document);
  if (!impl) throw std::invalid_argument("not a document of the LibreOffice engine");
  return impl->Call([&] {
    std::vector<HeldParagraph> paragraphs;
    const Reference<css::container::XEnumerationAccess> access(InstanceProbe::Text(*impl), UNO_QUERY_THROW);
    const auto each = access->createEnumeration();
    while (each->hasMoreElements()) {
      const Reference<css::lang::XServiceInfo> info(each->nextElement(), UNO_QUERY_THROW);
      // Elements that are not paragraphs, such as tables, are skipped.
      if (!info->supportsService("com.sun.star.text.Paragraph")) continue;
      const Reference<css::beans::XPropertySet> paragraph(info, UNO_QUERY_THROW);
      HeldParagraph held;
      held.text = ToQ(Reference<css::text::XTextRange>(info, UNO_QUERY_THROW)->getString());
      // Alignment and spacing are converted back to Word's values, so tests compare them in Word's
      // terms.
      held.alignment = WordAlignment(paragraph->getPropertyValue("ParaAdjust"));
      css::style::LineSpacing spacing;
      // If the value is not a LineSpacing, the default (proportional, height 0) is kept and reads
      // as 0 points.
      paragraph->getPropertyValue("ParaLineSpacing") >>= spacing;
      held.lineSpacing = WordLineSpacing(spacing);
      const auto character = [&](const Reference<css::beans::XPropertySet>& from) {
        rtl::OUString name;
        float size = 0;
        from->getPropertyValue("CharFontName") >>= name;
        from->getPropertyValue("CharHeight") >>= size;
        // Neighbouring portions that agree count once.
        if (held.fontNames.isEmpty() || held.fontNames.back() != ToQ(name)) held.fontNames << ToQ(name);
        if (held.sizes.empty() || held.sizes.back() != size) held.sizes.push_back(size);
      };
      if (held.text.isEmpty()) {
        // An empty paragraph has no text portions, so the paragraph's own character settings are
        // read instead.
        character(paragraph);
      } else {
        const Reference<css::container::XEnumerationAccess> portions(paragraph, UNO_QUERY_THROW);
        const auto portion = portions->createEnumeration();
        while (portion->hasMoreElements()) {
          const Reference<css::text::XTextRange> range(portion->nextElement(), UNO_QUERY_THROW);
          // Portions without text are skipped, so they add no font or size.
          if (range->getString().isEmpty()) continue;
          character(Reference<css::beans::XPropertySet>(range, UNO_QUERY_THROW));
        }
      }
      paragraphs.push_back(held);
    }
    return paragraphs;
  });
}

}  // namespace lo
