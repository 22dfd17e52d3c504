#include "DirectEngine.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace com::sun::star;
using rtl::OUString;
using com::sun::star::uno::Reference;
using com::sun::star::uno::Sequence;
using com::sun::star::uno::UNO_QUERY;
using com::sun::star::uno::UNO_QUERY_THROW;

extern char** environ;

namespace bench {

namespace {

OUString Ou(const QString& s) {
  return OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size());
}

QString Qs(const OUString& s) {
  return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}

QString FileUrl(const QString& path) {
  return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

beans::PropertyValue Property(const char* name, const uno::Any& value) {
  beans::PropertyValue p;
  p.Name = OUString::createFromAscii(name);
  p.Value = value;
  return p;
}

// The benchmark's own local UNO context, made once.
Reference<uno::XComponentContext> LocalContext() {
  static Reference<uno::XComponentContext> context = [] {
    if (!std::getenv("URE_BOOTSTRAP")) {
      const QByteArray rc =
          "vnd.sun.star.pathname:" + QDir(ProgramDir()).filePath("fundamentalrc").toUtf8();
      setenv("URE_BOOTSTRAP", rc.constData(), 1);
    }
    return cppu::defaultBootstrap_InitialComponentContext();
  }();
  return context;
}

QString RandomName() {
  QString name = QStringLiteral("scrivona-bench-");
  for (int i = 0; i < 4; ++i)
    name += QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
  return name;
}

// Moves a cursor by any number of characters; goRight and goLeft take at
// most 32767 at a time.
void Move(const Reference<text::XTextCursor>& cursor, int count, bool expand) {
  while (count > 0) {
    const sal_Int16 step = static_cast<sal_Int16>(std::min(count, 32767));
    cursor->goRight(step, expand);
    count -= step;
  }
}

void MoveBack(const Reference<text::XTextCursor>& cursor, int count, bool expand) {
  while (count > 0) {
    const sal_Int16 step = static_cast<sal_Int16>(std::min(count, 32767));
    cursor->goLeft(step, expand);
    count -= step;
  }
}

Sequence<beans::PropertyValue> Properties(std::initializer_list<beans::PropertyValue> list) {
  Sequence<beans::PropertyValue> s(static_cast<sal_Int32>(list.size()));
  std::copy(list.begin(), list.end(), s.getArray());
  return s;
}

void Wrap(const char* what, const uno::Exception& e) {
  throw std::runtime_error(std::string(what) + ": " + Qs(e.Message).toStdString());
}

}  // namespace

int OpenDocuments(const QString& pipeName) {
  try {
    Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(LocalContext());
    Reference<uno::XComponentContext> context(
        resolver->resolve(Ou(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName))),
        UNO_QUERY_THROW);
    Reference<frame::XDesktop2> desktop = frame::Desktop::create(context);
    Reference<container::XEnumeration> components = desktop->getComponents()->createEnumeration();
    int count = 0;
    while (components->hasMoreElements()) {
      components->nextElement();
      ++count;
    }
    return count;
  } catch (const uno::Exception&) {
    return -1;
  }
}

QString ProgramDir() { return QStringLiteral("/usr/lib/libreoffice/program"); }

struct DirectEngine::Impl {
  EngineOptions options;
  QTemporaryDir profile{QDir(QDir::tempPath()).filePath(QStringLiteral("scrivona-bench-XXXXXX"))};
  QString pipe = RandomName();
  pid_t pid = -1;
  int restarts = 0;
  Reference<uno::XComponentContext> context;
  Reference<frame::XDesktop2> desktop;
  std::vector<std::pair<QString, double>> steps;

  void Launch() {
    QStringList args{QDir(ProgramDir()).filePath(QStringLiteral("soffice.bin")),
                     QStringLiteral("--headless"),
                     QStringLiteral("--invisible"),
                     QStringLiteral("--nologo"),
                     QStringLiteral("--norestore"),
                     QStringLiteral("--nodefault"),
                     QStringLiteral("--nolockcheck"),
                     QStringLiteral("-env:UserInstallation=") + FileUrl(profile.path()),
                     QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipe)};
    args += options.extraArguments;
    std::vector<QByteArray> storage;
    for (const QString& a : args) storage.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : storage) argv.push_back(a.data());
    argv.push_back(nullptr);
    // As the program's module starts its engine: without this side's
    // bootstrap setting, with file locking on; built before the fork, since
    // only async-signal-safe calls may follow it.
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e)
      if (std::strncmp(*e, "URE_BOOTSTRAP=", 14) != 0) env.emplace_back(*e);
    env.emplace_back("SAL_ENABLE_FILE_LOCKING=1");
    for (const QString& e : options.environment) env.push_back(e.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t parent = getpid();
    pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent) _exit(127);
      const int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }

  // The process's exit status when it has ended, else -1.
  int Reap(bool wait) {
    if (pid <= 0) return -1;
    int status = 0;
    const pid_t r = waitpid(pid, &status, wait ? 0 : WNOHANG);
    if (r != pid) return -1;
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    Reap(true);
  }
};

DirectEngine::DirectEngine(EngineOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (!impl_->profile.isValid()) throw std::runtime_error("no temporary folder for the profile");
  if (!impl_->options.profileTemplate.isEmpty()) {
    const int rc = std::system(
        QStringLiteral("cp -a '%1/.' '%2/'").arg(impl_->options.profileTemplate, impl_->profile.path())
            .toLocal8Bit()
            .constData());
    if (rc != 0) throw std::runtime_error("the profile template could not be copied");
  }
  for (const auto& [relative, contents] : impl_->options.profileFiles) {
    const QString path = QDir(impl_->profile.path()).filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
      throw std::runtime_error("the prepared profile can't be written");
  }
}

DirectEngine::~DirectEngine() {
  try {
    Terminate();
  } catch (...) {
  }
}

double DirectEngine::Start(double timeoutSeconds) {
  auto& d = *impl_;
  Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(LocalContext());
  const OUString url = Ou(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(d.pipe));
  QElapsedTimer clock;
  clock.start();
  d.Launch();
  for (;;) {
    try {
      Reference<uno::XInterface> remote = resolver->resolve(url);
      d.context.set(remote, UNO_QUERY_THROW);
      // The first answer: the engine's service manager.
      if (!d.context->getServiceManager().is()) throw std::runtime_error("no service manager");
      break;
    } catch (const connection::NoConnectException&) {
    } catch (const uno::Exception& e) {
      d.Kill();
      Wrap("connecting to the engine", e);
    }
    const int status = d.Reap(false);
    if (status == 81) {
      ++d.restarts;
      d.Launch();
    } else if (status >= 0) {
      throw std::runtime_error("the engine ended with status " + std::to_string(status));
    }
    if (clock.elapsed() > timeoutSeconds * 1000) {
      d.Kill();
      throw std::runtime_error("the engine did not answer in time");
    }
    QThread::msleep(5);
  }
  const double seconds = clock.nsecsElapsed() / 1e9;
  d.desktop = frame::Desktop::create(d.context);
  return seconds;
}

const std::vector<std::pair<QString, double>>& DirectEngine::LastSteps() const { return impl_->steps; }

int DirectEngine::Restarts() const { return impl_->restarts; }
pid_t DirectEngine::Pid() const { return impl_->pid; }
QString DirectEngine::ProfileDir() const { return impl_->profile.path(); }

double DirectEngine::WriteLetter(const LetterContent& letter, const QString& docxPath,
                                 const QString& pdfPath) {
  auto& d = *impl_;
  QElapsedTimer clock;
  clock.start();
  d.steps.clear();
  qint64 last = 0;
  const auto step = [&](const char* name) {
    const qint64 now = clock.nsecsElapsed();
    d.steps.emplace_back(QLatin1String(name), (now - last) / 1e9);
    last = now;
  };
  try {
    const Sequence<beans::PropertyValue> hidden = Properties({Property("Hidden", uno::Any(true))});
    Reference<lang::XComponent> component =
        d.desktop->loadComponentFromURL("private:factory/swriter", "_blank", 0, hidden);
    Reference<text::XTextDocument> document(component, UNO_QUERY_THROW);
    Reference<text::XText> text = document->getText();
    step("new document");
    Reference<text::XTextCursor> cursor = text->createTextCursor();
    text->setString(Ou(letter.text));
    step("text");

    cursor->gotoStart(false);
    cursor->gotoEnd(true);
    Reference<beans::XPropertySet> props(cursor, UNO_QUERY_THROW);
    props->setPropertyValue("CharFontName", uno::Any(Ou(letter.fontName)));
    props->setPropertyValue("CharHeight", uno::Any(letter.fontSize));

    const int total = letter.text.size();
    for (const ParagraphBlock& block : letter.blocks) {
      if (block.firstChar <= total - block.firstChar) {
        cursor->gotoStart(false);
        Move(cursor, block.firstChar, false);
        Move(cursor, block.length, true);
      } else {
        cursor->gotoEnd(false);
        MoveBack(cursor, total - block.firstChar - block.length, false);
        MoveBack(cursor, block.length, true);
      }
      props->setPropertyValue("ParaAdjust", uno::Any(block.adjust));
      style::LineSpacing spacing;
      spacing.Mode = block.spacingMode;
      spacing.Height = block.spacingHeight;
      props->setPropertyValue("ParaLineSpacing", uno::Any(spacing));
    }
    step("formatting");

    Reference<frame::XStorable> storable(document, UNO_QUERY_THROW);
    storable->storeToURL(Ou(FileUrl(docxPath)),
                         Properties({Property("FilterName", uno::Any(OUString("MS Word 2007 XML"))),
                                     Property("Overwrite", uno::Any(true))}));
    step(".docx");
    storable->storeToURL(Ou(FileUrl(pdfPath)),
                         Properties({Property("FilterName", uno::Any(OUString("writer_pdf_Export"))),
                                     Property("Overwrite", uno::Any(true))}));
    step("PDF");
    Reference<util::XCloseable> closeable(document, UNO_QUERY_THROW);
    closeable->close(true);
    step("close");
  } catch (const uno::Exception& e) {
    Wrap("the direct letter", e);
  }
  return clock.nsecsElapsed() / 1e9;
}

LetterContent DirectEngine::ReadLetter(const QString& path) {
  auto& d = *impl_;
  LetterContent letter;
  try {
    const Sequence<beans::PropertyValue> args =
        Properties({Property("Hidden", uno::Any(true)), Property("ReadOnly", uno::Any(true))});
    Reference<lang::XComponent> component =
        d.desktop->loadComponentFromURL(Ou(FileUrl(path)), "_blank", 0, args);
    Reference<text::XTextDocument> document(component, UNO_QUERY_THROW);
    Reference<container::XEnumerationAccess> access(document->getText(), UNO_QUERY_THROW);
    Reference<container::XEnumeration> paragraphs = access->createEnumeration();
    QStringList texts;
    int position = 0;
    bool first = true;
    while (paragraphs->hasMoreElements()) {
      Reference<text::XTextRange> paragraph(paragraphs->nextElement(), UNO_QUERY_THROW);
      Reference<beans::XPropertySet> props(paragraph, UNO_QUERY_THROW);
      const QString s = Qs(paragraph->getString());
      if (first && !s.isEmpty()) {
        // The letter's font, from its first run of text: the paragraph's own
        // settings are its style's.
        Reference<container::XEnumerationAccess> runs(paragraph, UNO_QUERY_THROW);
        Reference<beans::XPropertySet> run(runs->createEnumeration()->nextElement(), UNO_QUERY_THROW);
        OUString font;
        run->getPropertyValue("CharFontName") >>= font;
        letter.fontName = Qs(font);
        run->getPropertyValue("CharHeight") >>= letter.fontSize;
        first = false;
      }
      sal_Int16 adjust = 0;
      props->getPropertyValue("ParaAdjust") >>= adjust;
      style::LineSpacing spacing;
      props->getPropertyValue("ParaLineSpacing") >>= spacing;
      if (!texts.isEmpty()) ++position;  // the break before this paragraph
      ParagraphBlock* last = letter.blocks.empty() ? nullptr : &letter.blocks.back();
      if (last && last->adjust == adjust && last->spacingMode == spacing.Mode &&
          last->spacingHeight == spacing.Height) {
        last->length = position + s.size() - last->firstChar;
      } else {
        letter.blocks.push_back({position, static_cast<int>(s.size()), adjust, spacing.Mode,
                                 spacing.Height});
      }
      position += s.size();
      texts << s;
    }
    letter.text = texts.join(u'\r');
    letter.paragraphs = texts.size();
    Reference<util::XCloseable> closeable(document, UNO_QUERY_THROW);
    closeable->close(true);
  } catch (const uno::Exception& e) {
    Wrap("reading the letter back", e);
  }
  return letter;
}

void DirectEngine::Terminate(bool removeProfile) {
  auto& d = *impl_;
  if (d.pid <= 0) return;
  try {
    if (!d.desktop.is() && d.context.is()) d.desktop = frame::Desktop::create(d.context);
    if (d.desktop.is()) d.desktop->terminate();
  } catch (const uno::Exception&) {
    // The bridge goes down with the engine.
  }
  d.desktop.clear();
  d.context.clear();
  for (int i = 0; i < 1000 && d.Reap(false) < 0 && d.pid > 0; ++i) QThread::msleep(10);
  d.Kill();
  if (removeProfile) d.profile.remove();
}

}  // namespace bench
