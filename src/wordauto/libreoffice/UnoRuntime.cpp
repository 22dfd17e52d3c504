#include "wordauto/libreoffice/UnoRuntime.h"

#include "wordauto/libreoffice/Installation.h"

#include <QFile>
#include <QUrl>

#include <cppuhelper/bootstrap.hxx>

#include <signal.h>
#include <stdlib.h>

namespace lo {

QString WholePairs(const QString& s) {
  QString fixed;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const bool lone = (s[i].isHighSurrogate() && (i + 1 == s.size() || !s[i + 1].isLowSurrogate())) ||
                      (s[i].isLowSurrogate() && (i == 0 || !s[i - 1].isHighSurrogate()));
    if (lone) {
      if (fixed.isNull()) fixed = s;
      fixed[i] = QChar::ReplacementCharacter;
    }
  }
  return fixed.isNull() ? s : fixed;
}

rtl::OUString ToOU(const QString& text) {
  const QString s = WholePairs(text);
  return rtl::OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), static_cast<sal_Int32>(s.size()));
}

QString ToQ(const rtl::OUString& s) { return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength()); }

css::beans::PropertyValue Property(const char* name, const css::uno::Any& value) {
  css::beans::PropertyValue p;
  p.Name = rtl::OUString::createFromAscii(name);
  p.Value = value;
  return p;
}

QString FileUrl(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

css::uno::Reference<css::uno::XComponentContext> LocalContext() {
  static css::uno::Reference<css::uno::XComponentContext>* context = [] {
    // The bootstrap reads its settings from the engine's program folder.
    const QByteArray bootstrap =
        "vnd.sun.star.pathname:" + QFile::encodeName(ProgramFolder() + QStringLiteral("/fundamentalrc"));
    setenv("URE_BOOTSTRAP", bootstrap.constData(), 0);
    // The bridge writes to the engine's socket without asking to be spared
    // SIGPIPE: an engine that died would take the program with it. Unless
    // the program handles the signal itself, a broken pipe becomes an error
    // of the call instead.
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) signal(SIGPIPE, SIG_IGN);
    return new css::uno::Reference<css::uno::XComponentContext>(cppu::defaultBootstrap_InitialComponentContext());
  }();
  return *context;
}

}  // namespace lo
