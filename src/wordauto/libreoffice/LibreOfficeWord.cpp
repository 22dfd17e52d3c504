// Word's object model over a private LibreOffice instance, driven over UNO.
//
// How a Word document maps onto Writer's text: Writer's whole-document
// cursor reads the paragraphs with a break between each two and none after
// the last, so a Word position is a Writer character position, and the final
// paragraph mark sits at Writer's text length (one past Writer's last
// position). Each document keeps a copy of its text as this layer wrote it
// (marks as "\r"); it gives the document's length without asking the engine
// and turns UTF-16 positions into the cursor moves that Writer counts in code
// points. Only this layer writes into its documents, so the copy stays true.

#pragma GCC visibility push(default)
#include "OleVariant.h"
#include "WordError.h"
#include "WordObjects.h"
#pragma GCC visibility pop

#include "EngineProbe.h"
#include "EngineProcess.h"
#include "EngineThread.h"
#include "Watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <com/sun/star/beans/PropertyState.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/beans/XPropertyState.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/ConnectionSetupException.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/style/LineSpacing.hpp>
#include <com/sun/star/style/LineSpacingMode.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <cppuhelper/exc_hlp.hxx>
#include <rtl/ustring.hxx>

#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace css = com::sun::star;
using css::uno::Any;
using rtl::OUString;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using wordauto::OleVariant;
using wordauto::WordError;

namespace lo {
namespace {

#ifndef SCRIVONA_LO_PROGRAM_DIR
#define SCRIVONA_LO_PROGRAM_DIR "/usr/lib/libreoffice/program"
#endif

constexpr float kUndefined = 9999999.0f;  // Word's wdUndefined: a mixed value
constexpr std::int32_t kUndefinedInt = 9999999;

std::atomic<int> gStartMs{60000};
std::atomic<int> gCallMs{15000};
std::atomic<int> gQuitMs{10000};

// A half of a surrogate pair on its own becomes U+FFFD: the bridge can't
// carry one (the engine's side of the connection breaks on it).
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

OUString ToOU(const QString& text) {
  const QString s = WholePairs(text);
  return OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), static_cast<sal_Int32>(s.size()));
}
QString ToQ(const OUString& s) {
  return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}

css::beans::PropertyValue Property(const char* name, const Any& value) {
  css::beans::PropertyValue p;
  p.Name = OUString::createFromAscii(name);
  p.Value = value;
  return p;
}

// This side's own UNO runtime, made once for the life of the process and
// never torn down (its end at exit would race the bridges' threads).
Reference<css::uno::XComponentContext> LocalContext() {
  static Reference<css::uno::XComponentContext>* context = [] {
    // The bootstrap reads its settings from the engine's program folder.
    setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" SCRIVONA_LO_PROGRAM_DIR "/fundamentalrc", 0);
    // The bridge writes to the engine's socket without asking to be spared
    // SIGPIPE: an engine that died would take the program with it. Unless
    // the program handles the signal itself, a broken pipe becomes an error
    // of the call instead.
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
      signal(SIGPIPE, SIG_IGN);
    return new Reference<css::uno::XComponentContext>(cppu::defaultBootstrap_InitialComponentContext());
  }();
  return *context;
}

class DocumentImpl;

// One engine: its process, its profile, its UNO connection.
class Session {
 public:
  Session() : watchdog_([this] { process_.Signal(SIGKILL); }) {}
  ~Session() { End(); }

  // Launches the engine and connects to it, on the engine thread.
  void Start() {
    EngineThread::Run([this] { Launch(); });
  }
  // Ends the engine: its documents closed unsaved, told to terminate, waited
  // for (bounded), killed if it is still there, its profile removed. Never
  // throws; a second call does nothing.
  void End() {
    EngineThread::Run([this] { Shutdown(); });
  }

  // Runs one operation against the engine, on the engine thread: refused
  // once the engine is gone, bounded by the watchdog, every UNO failure
  // turned into WordError. A call that moves or saves much text gets more
  // time: `units` of text add two minutes per megabyte to the bound.
  template <typename F>
  auto Call(F&& f, qsizetype units = 0) -> decltype(f()) {
    return EngineThread::Run([&]() -> decltype(f()) {
      if (!ended_ && !process_.Running()) Gone(QStringLiteral("The word processor is no longer running"));
      if (ended_) throw WordError(endedText_, WordError::Kind::InstanceGone);
      const int base = gCallMs.load();
      bound_ = base <= 0 ? 0 : base + static_cast<int>(std::min<qsizetype>(units / 8192, 3600)) * 1000;
      ArmedScope armed(watchdog_, bound_);
      try {
        return f();
      } catch (const WordError&) {
        throw;
      } catch (const css::uno::Exception&) {
        throw Failure(cppu::getCaughtException());
      } catch (const std::exception& e) {
        throw WordError(QString::fromLocal8Bit(e.what()));
      }
    });
  }

  WordError Failure(const Any& caught);

  const Reference<css::uno::XComponentContext>& Context() const { return context_; }
  const Reference<css::frame::XDesktop2>& Desktop() const { return desktop_; }
  std::vector<std::shared_ptr<DocumentImpl>>& OpenDocuments() { return documents_; }
  bool Ended() const { return ended_; }
  std::optional<QString> version;

  pid_t Pid() const { return process_.Pid(); }
  QString ProfileRoot() const { return profile_ ? profile_->Root() : QString(); }
  const QString& PipeName() const { return pipeName_; }

 private:
  void Launch();
  void Shutdown();
  // The engine is gone for good: every later call fails with `text`.
  void Gone(const QString& text) {
    ended_ = true;
    endedText_ = text;
  }
  QStringList Arguments() const;

  Process process_;
  std::unique_ptr<Profile> profile_;
  QString pipeName_;
  Watchdog watchdog_;
  Reference<css::uno::XComponentContext> context_;
  Reference<css::frame::XDesktop2> desktop_;
  std::vector<std::shared_ptr<DocumentImpl>> documents_;
  bool ended_ = false;
  QString endedText_ = QStringLiteral("The word processor has quit");
  int bound_ = 0;  // of the last call, in milliseconds
};

QStringList Session::Arguments() const {
  return {
      QStringLiteral("--headless"),
      QStringLiteral("--invisible"),
      QStringLiteral("--nologo"),
      QStringLiteral("--norestore"),
      QStringLiteral("--nodefault"),
      QStringLiteral("--nolockcheck"),
      QStringLiteral("-env:UserInstallation=") + InstallationUrl(profile_->UserInstallation()),
      QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName_),
  };
}

// What the installed engine says of itself, read from its own files: the
// build id from program/versionrc and the product version from the shipped
// configuration. Empty when a file can't be read.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray EngineBuildId() {
  for (const QByteArray& line : ReadFile(QStringLiteral(SCRIVONA_LO_PROGRAM_DIR "/versionrc")).split('\n'))
    if (line.startsWith("buildid=")) return line.mid(8).trimmed();
  return {};
}

QByteArray EngineProductVersion() {
  const QByteArray registry =
      ReadFile(QStringLiteral(SCRIVONA_LO_PROGRAM_DIR "/../share/registry/main.xcd"));
  // The value, not the schema's declaration of the property (which has
  // attributes after its name).
  const qsizetype at = registry.indexOf("<prop oor:name=\"ooSetupVersion\">");
  const qsizetype from = at < 0 ? -1 : registry.indexOf("<value>", at);
  const qsizetype to = from < 0 ? -1 : registry.indexOf("</value>", from);
  return to < 0 ? QByteArray() : registry.mid(from + 7, to - from - 7).trimmed();
}

// The new profile starts with macros switched off: the engine runs none, of
// a document or of its own profile. It also spares the hidden engine two
// pieces of start-up work it never needs: without user/extensions/buildid it
// rebuilds its extension cache and restarts itself (exit code 81); without a
// last product version in its settings it takes itself for an upgrade and
// runs its graphics self-tests, seconds of CPU and a hundred megabytes, at
// every start. A value that can't be read is left out, and the engine then
// does that work as before.
// (The engine keeps its settings in the folder "user" of the installation.)
void SeedProfile(const QString& userInstallation) {
  const QString settings = userInstallation + QStringLiteral("/user");
  QDir().mkpath(settings);
  const auto create = [&settings](const QString& name, const QByteArray& contents) {
    QFile file(settings + u'/' + name);
    // Flushed here: a full disk refuses the buffered write only then.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(contents) != contents.size() ||
        !file.flush())
      throw WordError(file.errorString());
  };
  const QByteArray buildId = EngineBuildId();
  if (!buildId.isEmpty()) {
    QDir().mkpath(settings + QStringLiteral("/extensions"));
    create(QStringLiteral("extensions/buildid"), buildId);
  }
  const QByteArray version = EngineProductVersion();
  const QByteArray lastVersion =
      version.isEmpty() ? QByteArray()
                        : "<item oor:path=\"/org.openoffice.Setup/Product\">"
                          "<prop oor:name=\"ooSetupLastVersion\" oor:op=\"fuse\"><value>" +
                              version + "</value></prop></item>\n";
  create(QStringLiteral("registrymodifications.xcu"),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
         "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
         "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
         "<prop oor:name=\"DisableMacrosExecution\" oor:op=\"fuse\"><value>true</value></prop></item>\n"
         "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\">"
         "<prop oor:name=\"MacroSecurityLevel\" oor:op=\"fuse\"><value>3</value></prop></item>\n" +
             lastVersion + "</oor:items>\n");
}

void Session::Launch() {
  // The engine itself, not its launcher: `soffice` is a script that runs
  // oosplash, which runs soffice.bin. Only the process that really runs can
  // be tied to the program's life (PR_SET_PDEATHSIG reaches no grandchild),
  // waited for and killed; the one restart the launcher would do for a new
  // profile is done here.
  const QString program = QStringLiteral(SCRIVONA_LO_PROGRAM_DIR "/soffice.bin");
  if (!QFileInfo(program).isExecutable()) {
    ended_ = true;
    throw WordError(QStringLiteral("LibreOffice is not installed: %1 is missing").arg(program));
  }
  try {
    RemoveStaleProfiles();
    // In the first temporary folder that can hold the profile as prepared.
    profile_ = Profile::Create([](const Profile& profile) { SeedProfile(profile.UserInstallation()); });
    pipeName_ = QStringLiteral("scrivona-") + RandomName();
    {
      QFile pipe(profile_->Root() + u'/' + QLatin1String(kPipeFileName));
      if (pipe.open(QIODevice::WriteOnly)) pipe.write(pipeName_.toLatin1());
    }
    const int startMs = gStartMs.load();
    const QStringList arguments = Arguments();
    const OUString url = ToOU(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName_));

    // The whole start, connection and first calls included, is bounded: when
    // the bound runs out the watchdog kills the engine, which also ends a
    // connection attempt that the engine accepted but never answered.
    ArmedScope armed(watchdog_, startMs);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startMs);
    const auto tooLate = [&] {
      return watchdog_.Fired() || (startMs > 0 && std::chrono::steady_clock::now() >= deadline);
    };
    const QString lateText =
        QStringLiteral("LibreOffice did not answer within %1 s of its start").arg(startMs / 1000.0);

    process_.Start(program, arguments, profile_->TemporaryFolder());
    const auto resolver = css::bridge::UnoUrlResolver::create(LocalContext());
    int restarts = 0;
    Reference<css::uno::XInterface> remote;
    while (!remote.is()) {
      try {
        remote = resolver->resolve(url);
        break;
      } catch (const css::connection::NoConnectException&) {
      } catch (const css::connection::ConnectionSetupException&) {
      } catch (const css::uno::RuntimeException&) {
        // The connection broke while it was being set up: the engine went
        // away (a restart, or the watchdog), which the checks below tell.
      }
      if (tooLate()) throw WordError(lateText);
      if (const auto status = process_.Poll()) {
        // A new profile makes the engine ask for one restart (exit code 81),
        // which its launcher would otherwise do.
        if (*status == 81 && restarts++ < 2) {
          process_.Start(program, arguments, profile_->TemporaryFolder());
          continue;
        }
        throw WordError(QStringLiteral("LibreOffice ended at its start (exit status %1)").arg(*status));
      }
      // A short wait: with a prepared profile the engine answers within a few
      // hundred milliseconds, and a longer poll would add most of one to it.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    try {
      context_.set(remote, UNO_QUERY_THROW);
      desktop_ = css::frame::Desktop::create(context_);
    } catch (const css::uno::Exception&) {
      if (tooLate()) throw WordError(lateText);
      throw;
    }
  } catch (const css::uno::Exception&) {
    const WordError error = Failure(cppu::getCaughtException());
    End();
    throw error;
  } catch (...) {
    End();
    throw;
  }
}

WordError Session::Failure(const Any& caught) {
  const auto* e = static_cast<const css::uno::Exception*>(caught.getValue());
  const QString message = e ? ToQ(e->Message).trimmed() : QString();
  const QString kind = ToQ(caught.getValueTypeName());
  if (watchdog_.Fired()) {
    Gone(QStringLiteral("The word processor did not answer within %1 s and was ended").arg(bound_ / 1000.0));
    return WordError(endedText_, WordError::Kind::InstanceGone);
  }
  if (caught.isExtractableTo(cppu::UnoType<css::lang::DisposedException>::get()) ||
      !process_.Running()) {
    Gone(QStringLiteral("The word processor is no longer running"));
    return WordError(message.isEmpty() ? endedText_ : endedText_ + QStringLiteral(": ") + message,
                     WordError::Kind::InstanceGone);
  }
  return WordError(message.isEmpty() ? kind : message);
}

class DocumentImpl : public wordauto::Document, public std::enable_shared_from_this<DocumentImpl> {
 public:
  DocumentImpl(std::shared_ptr<Session> session, Reference<css::lang::XComponent> component)
      : session_(std::move(session)), component_(std::move(component)) {
    const Reference<css::text::XTextDocument> document(component_, UNO_QUERY_THROW);
    text_ = document->getText();
    cursor_ = text_->createTextCursor();
  }

  void Activate() override {
    Call([] {});
  }
  std::shared_ptr<wordauto::Range> Range(const OleVariant& Start, const OleVariant& End) override;
  void SaveAs(const OleVariant& FileName, const OleVariant& FileFormat, const OleVariant& LockComments,
              const OleVariant& Password, const OleVariant& AddToRecentFiles,
              const OleVariant& WritePassword, const OleVariant& ReadOnlyRecommended,
              const OleVariant& EmbedTrueTypeFonts, const OleVariant& SaveNativePictureFormat,
              const OleVariant& SaveFormsData, const OleVariant& SaveAsAOCELetter,
              const OleVariant& Encoding, const OleVariant& InsertLineBreaks,
              const OleVariant& AllowSubstitutions, const OleVariant& LineEnding,
              const OleVariant& AddBiDiMarks) override;
  void Close(const OleVariant& SaveChanges, const OleVariant& OriginalFormat,
             const OleVariant& RouteDocument) override;

  // Closes the document unsaved; the session's end uses it too.
  void CloseNow();

  template <typename F>
  auto Call(F&& f, qsizetype units = 0) -> decltype(f()) {
    if (closed_ && !session_->Ended()) throw WordError(QStringLiteral("The document is closed"));
    return session_->Call(std::forward<F>(f), units);
  }

  // The document's length in positions, the final mark not counted.
  int Length() const { return static_cast<int>(text_copy_.size()); }
  const QString& TextCopy() const { return text_copy_; }

  // Selects Writer's text between the positions a <= b <= Length().
  void Select(int a, int b);
  const Reference<css::text::XTextCursor>& Cursor() const { return cursor_; }
  // Replaces [a, b) with `text` (marks as "\r") and keeps the copy in step.
  void Replace(int a, int b, const QString& text);
  // The paragraph that holds the position.
  Reference<css::beans::XPropertySet> ParagraphAt(int position);
  Reference<css::text::XText> Text() const { return text_; }
  Session& OwnSession() { return *session_; }

 private:
  int Steps(int position) const;
  void Move(int steps, bool expand);

  std::shared_ptr<Session> session_;
  Reference<css::lang::XComponent> component_;
  Reference<css::text::XText> text_;
  Reference<css::text::XTextCursor> cursor_;
  QString text_copy_;
  bool surrogates_ = false;
  bool closed_ = false;
};

int DocumentImpl::Steps(int position) const {
  if (!surrogates_) return position;
  // Writer's cursor steps over a surrogate pair as one character.
  int steps = position;
  const QChar* data = text_copy_.constData();
  for (int i = 1; i < position; ++i) {
    if (data[i].isLowSurrogate() && data[i - 1].isHighSurrogate()) --steps;
  }
  return steps;
}

void DocumentImpl::Move(int steps, bool expand) {
  while (steps != 0) {
    const int chunk = std::clamp(steps, -32767, 32767);
    const bool moved = chunk > 0 ? cursor_->goRight(static_cast<sal_Int16>(chunk), expand)
                                 : cursor_->goLeft(static_cast<sal_Int16>(-chunk), expand);
    if (!moved) throw WordError(QStringLiteral("The document's text is not where this range expects it"));
    steps -= chunk;
  }
}

void DocumentImpl::Select(int a, int b) {
  // Each end is reached from the nearer end of the document, so that work at
  // the end of a long document costs no walk over all of it.
  const int total = Steps(Length());
  const int sa = Steps(a);
  const int sb = Steps(b);
  const auto moveTo = [&](int steps) {
    if (steps <= total - steps) {
      cursor_->gotoStart(false);
      Move(steps, false);
    } else {
      cursor_->gotoEnd(false);
      Move(-(total - steps), false);
    }
  };
  if (std::min(sa, total - sa) <= std::min(sb, total - sb)) {
    moveTo(sa);
    Move(sb - sa, true);
  } else {
    moveTo(sb);
    Move(-(sb - sa), true);
  }
}

void DocumentImpl::Replace(int a, int b, const QString& text) {
  Select(a, b);
  cursor_->setString(ToOU(text));
  text_copy_.replace(a, b - a, text);
  if (!surrogates_) {
    surrogates_ = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
  }
}

Reference<css::beans::XPropertySet> DocumentImpl::ParagraphAt(int position) {
  Select(position, position);
  const Reference<css::container::XEnumerationAccess> access(cursor_, UNO_QUERY_THROW);
  const Reference<css::container::XEnumeration> paragraphs = access->createEnumeration();
  return Reference<css::beans::XPropertySet>(paragraphs->nextElement(), UNO_QUERY_THROW);
}

void DocumentImpl::CloseNow() {
  if (closed_) return;
  closed_ = true;
  const Reference<css::util::XCloseable> closeable(component_, UNO_QUERY);
  if (closeable.is()) {
    closeable->close(true);
  } else {
    component_->dispose();
  }
}

void RequireOmitted(std::initializer_list<std::pair<const char*, const OleVariant*>> arguments,
                    const char* operation) {
  for (const auto& [name, value] : arguments) {
    if (!value->IsEmpty())
      throw WordError(QStringLiteral("%1: the argument %2 (%3) is not offered")
                          .arg(QLatin1String(operation), QLatin1String(name), value->Describe()));
  }
}

bool IsDoNotSave(const OleVariant& v) {
  return v.IsEmpty() || (v.IsInt() && v.ToInt() == wordauto::wdDoNotSaveChanges);
}


class ApplicationImpl;

// A range of a document, held as two positions.
class RangeImpl : public wordauto::Range, public std::enable_shared_from_this<RangeImpl> {
 public:
  RangeImpl(std::shared_ptr<DocumentImpl> document, int start, int end)
      : document_(std::move(document)), start_(start), end_(end) {
    Normalize();
  }

  QString Text() override;
  void SetText(const QString& text) override;
  std::int32_t Start() override {
    return document_->Call([&] {
      Normalize();
      return start_;
    });
  }
  void SetStart(std::int32_t position) override {
    document_->Call([&] {
      Normalize();
      const int before = start_;
      start_ = std::clamp<std::int32_t>(position, 0, document_->Length() + 1);
      if (start_ > end_) end_ = start_;
      Normalize();
      if (start_ != before) pending_.clear();
    });
  }
  std::int32_t End() override {
    return document_->Call([&] {
      Normalize();
      return end_;
    });
  }
  void SetEnd(std::int32_t position) override {
    document_->Call([&] {
      Normalize();
      const int before = start_;
      end_ = std::clamp<std::int32_t>(position, 0, document_->Length() + 1);
      if (end_ < start_) start_ = end_;
      Normalize();
      if (start_ != before) pending_.clear();
    });
  }
  void InsertParagraphAfter() override;
  std::shared_ptr<wordauto::Font> Font() override;
  std::shared_ptr<wordauto::ParagraphFormat> ParagraphFormat() override;
  void Select() override {
    document_->Call([] {});
  }

  // Character settings: what the range covers; an empty range's paragraph.
  void SetCharacter(const std::vector<std::pair<const char*, Any>>& values);
  Any Character(const char* name, bool* mixed);
  // Paragraph settings: every paragraph the range touches.
  void SetParagraph(const char* name, const Any& value);
  Any Paragraph(const char* name, bool* mixed);
  DocumentImpl& Document() { return *document_; }

 private:
  // Keeps the positions inside the document: at most one past the final
  // mark's position, start not after end, and an empty range never after the
  // final mark (it then lies before it, in the last paragraph).
  void Normalize() {
    const int max = document_->Length() + 1;
    start_ = std::clamp(start_, 0, max);
    end_ = std::clamp(end_, 0, max);
    if (start_ > end_) start_ = end_;
    if (start_ == end_ && end_ == max) start_ = end_ = max - 1;
  }
  bool CoversFinalMark() const { return end_ == document_->Length() + 1; }
  bool EmptyParagraphAt(int position) const {
    const QString& text = document_->TextCopy();
    return (position == 0 || text[position - 1] == u'\r') &&
           (position == text.size() || text[position] == u'\r');
  }

  std::shared_ptr<DocumentImpl> document_;
  int start_;
  int end_;
  // Character settings made on the empty range, for the text written there;
  // forgotten when the range is moved.
  std::vector<std::pair<const char*, Any>> pending_;
};

QString RangeImpl::Text() {
  return document_->Call([&] {
    Normalize();
    // The document's copy holds exactly what was written to the engine, marks
    // as "\r"; reading it spares a round trip that would select and fetch
    // the same text.
    const int writerEnd = std::min(end_, document_->Length());
    QString text = writerEnd > start_ ? document_->TextCopy().mid(start_, writerEnd - start_) : QString();
    if (CoversFinalMark()) text += u'\r';
    return text;
  }, static_cast<qsizetype>(end_) - start_);
}

// Each CR LF, lone CR and lone LF becomes one paragraph mark "\r": Writer
// makes a paragraph of CR but a line break of LF. The other control
// characters but tab are left out: Writer refuses a whole text that holds
// one (it inserts nothing and says nothing). So are U+FFFE and U+FFFF, which
// no XML file can hold (the Word format would carry them as "_xfffe_"
// escapes). A lone surrogate becomes U+FFFD.
QString ParagraphMarks(const QString& text) {
  QString marked;
  marked.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r') {
      marked += u'\r';
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    } else if (c == u'\n') {
      marked += u'\r';
    } else if ((c.unicode() >= 0x20 && c.unicode() < 0xfffe) || c == u'\t') {
      marked += c;
    }
  }
  return WholePairs(marked);
}

void RangeImpl::SetText(const QString& text) {
  document_->Call([&] {
    Normalize();
    const bool final = CoversFinalMark();
    const int writerEnd = std::min(end_, document_->Length());
    const QString written = ParagraphMarks(text);
    // Only what differs from the covered text is replaced: a write that keeps
    // the range's text and adds to it (the usual way a letter grows) inserts
    // just the addition, and the text kept keeps its formatting.
    const QString& copy = document_->TextCopy();
    qsizetype same = 0;
    const qsizetype limit = std::min<qsizetype>(writerEnd - start_, written.size());
    while (same < limit && copy[start_ + same] == written[same]) ++same;
    if (same > 0 && written[same - 1].isHighSurrogate()) --same;  // never split a pair
    if (same < written.size() || start_ + same < writerEnd) {
      const int from = start_ + static_cast<int>(same);
      document_->Replace(from, writerEnd, written.mid(same));
      // Character settings made while the range was empty go with the text
      // written into it, also where Writer would extend the formatting of
      // the text before it over the new text.
      if (!pending_.empty() && same < written.size()) {
        document_->Select(from, start_ + static_cast<int>(written.size()));
        const Reference<css::beans::XPropertySet> inserted(document_->Cursor(), UNO_QUERY_THROW);
        for (const auto& [name, value] : pending_) inserted->setPropertyValue(OUString::createFromAscii(name), value);
        // An empty paragraph split off at the end of the text carries them on.
        const int after = start_ + static_cast<int>(written.size());
        if (written.endsWith(u'\r') && EmptyParagraphAt(after)) {
          const Reference<css::beans::XPropertySet> paragraph = document_->ParagraphAt(after);
          for (const auto& [name, value] : pending_) paragraph->setPropertyValue(OUString::createFromAscii(name), value);
        }
      }
    }
    end_ = start_ + static_cast<int>(written.size()) + (final ? 1 : 0);
  }, text.size() + (static_cast<qsizetype>(end_) - start_));
}

void RangeImpl::InsertParagraphAfter() {
  document_->Call([&] {
    Normalize();
    // After a range that covers the final mark the new mark goes before it.
    const int at = CoversFinalMark() ? document_->Length() : end_;
    document_->Replace(at, at, QStringLiteral("\r"));
    end_ += 1;
  });
}

void RangeImpl::SetCharacter(const std::vector<std::pair<const char*, Any>>& values) {
  document_->Call([&] {
    Normalize();
    const int length = document_->Length();
    const int writerEnd = std::min(end_, length);
    const auto set = [&](const Reference<css::beans::XPropertySet>& target) {
      for (const auto& [name, value] : values) target->setPropertyValue(OUString::createFromAscii(name), value);
    };
    if (writerEnd > start_) {
      document_->Select(start_, writerEnd);
      set(Reference<css::beans::XPropertySet>(document_->Cursor(), UNO_QUERY_THROW));
      // A covered final mark: the last paragraph, when the range covers all
      // of it, carries the setting to text written there later.
      const int lastParagraph = static_cast<int>(document_->TextCopy().lastIndexOf(u'\r')) + 1;
      if (CoversFinalMark() && start_ <= lastParagraph) set(document_->ParagraphAt(length));
    } else {
      // An empty paragraph takes the setting itself, so that whatever is
      // written into it, and the paragraphs split from it, carry it; text
      // already in a paragraph is left as it is.
      if (EmptyParagraphAt(start_)) set(document_->ParagraphAt(start_));
      for (const auto& [name, value] : values) {
        const auto same = std::find_if(pending_.begin(), pending_.end(),
                                       [&](const auto& p) { return std::strcmp(p.first, name) == 0; });
        if (same != pending_.end()) same->second = value;
        else pending_.emplace_back(name, value);
      }
    }
  });
}

Any RangeImpl::Character(const char* name, bool* mixed) {
  return document_->Call([&] {
    Normalize();
    const int writerEnd = std::min(end_, document_->Length());
    document_->Select(start_, std::max(start_, writerEnd));
    const Reference<css::beans::XPropertyState> state(document_->Cursor(), UNO_QUERY_THROW);
    *mixed = state->getPropertyState(OUString::createFromAscii(name)) ==
             css::beans::PropertyState_AMBIGUOUS_VALUE;
    return Reference<css::beans::XPropertySet>(document_->Cursor(), UNO_QUERY_THROW)
        ->getPropertyValue(OUString::createFromAscii(name));
  });
}

void RangeImpl::SetParagraph(const char* name, const Any& value) {
  document_->Call([&] {
    Normalize();
    // The paragraphs that hold the range's positions: a range that ends just
    // after a paragraph mark does not touch the paragraph after it.
    const int last = std::min(std::max(start_, end_ - 1), document_->Length());
    document_->Select(start_, last);
    Reference<css::beans::XPropertySet>(document_->Cursor(), UNO_QUERY_THROW)
        ->setPropertyValue(OUString::createFromAscii(name), value);
  });
}

Any RangeImpl::Paragraph(const char* name, bool* mixed) {
  return document_->Call([&] {
    Normalize();
    const int last = std::min(std::max(start_, end_ - 1), document_->Length());
    document_->Select(start_, last);
    const Reference<css::beans::XPropertyState> state(document_->Cursor(), UNO_QUERY_THROW);
    *mixed = state->getPropertyState(OUString::createFromAscii(name)) ==
             css::beans::PropertyState_AMBIGUOUS_VALUE;
    return Reference<css::beans::XPropertySet>(document_->Cursor(), UNO_QUERY_THROW)
        ->getPropertyValue(OUString::createFromAscii(name));
  });
}

class FontImpl : public wordauto::Font {
 public:
  explicit FontImpl(std::shared_ptr<RangeImpl> range) : range_(std::move(range)) {}
  QString Name() override {
    bool mixed = false;
    const Any value = range_->Character("CharFontName", &mixed);
    OUString name;
    value >>= name;
    return mixed ? QString() : ToQ(name);
  }
  void SetName(const QString& name) override {
    if (name.trimmed().isEmpty()) throw WordError(QStringLiteral("Font.Name: a font name is needed"));
    range_->SetCharacter({{"CharFontName", Any(ToOU(name))}});
  }
  float Size() override {
    bool mixed = false;
    const Any value = range_->Character("CharHeight", &mixed);
    float size = 0;
    value >>= size;
    return mixed ? kUndefined : size;
  }
  void SetSize(float points) override {
    if (!(points >= 1.0f && points <= 1638.0f))
      throw WordError(QStringLiteral("Font.Size: %1 is not a size from 1 to 1638 points").arg(points));
    const Any size(points);
    range_->SetCharacter({{"CharHeight", size}, {"CharHeightAsian", size}, {"CharHeightComplex", size}});
  }

 private:
  std::shared_ptr<RangeImpl> range_;
};

class ParagraphFormatImpl : public wordauto::ParagraphFormat {
 public:
  explicit ParagraphFormatImpl(std::shared_ptr<RangeImpl> range) : range_(std::move(range)) {}
  std::int32_t Alignment() override {
    bool mixed = false;
    const Any value = range_->Paragraph("ParaAdjust", &mixed);
    if (mixed) return kUndefinedInt;
    sal_Int16 raw = 0;
    css::style::ParagraphAdjust adjust{};
    if (value >>= adjust) raw = static_cast<sal_Int16>(adjust);
    else value >>= raw;
    switch (static_cast<css::style::ParagraphAdjust>(raw)) {
      case css::style::ParagraphAdjust_RIGHT: return wordauto::wdAlignParagraphRight;
      case css::style::ParagraphAdjust_CENTER: return wordauto::wdAlignParagraphCenter;
      case css::style::ParagraphAdjust_BLOCK:
      case css::style::ParagraphAdjust_STRETCH: return 3;  // justified
      default: return wordauto::wdAlignParagraphLeft;
    }
  }
  void SetAlignment(std::int32_t alignment) override {
    css::style::ParagraphAdjust adjust;
    switch (alignment) {
      case wordauto::wdAlignParagraphLeft: adjust = css::style::ParagraphAdjust_LEFT; break;
      case wordauto::wdAlignParagraphCenter: adjust = css::style::ParagraphAdjust_CENTER; break;
      case wordauto::wdAlignParagraphRight: adjust = css::style::ParagraphAdjust_RIGHT; break;
      case 3: adjust = css::style::ParagraphAdjust_BLOCK; break;
      default:
        throw WordError(QStringLiteral("ParagraphFormat.Alignment: %1 is not an alignment").arg(alignment));
    }
    range_->SetParagraph("ParaAdjust", Any(static_cast<sal_Int16>(adjust)));
  }
  float LineSpacing() override {
    bool mixed = false;
    const Any value = range_->Paragraph("ParaLineSpacing", &mixed);
    if (mixed) return kUndefined;
    css::style::LineSpacing spacing;
    value >>= spacing;
    switch (spacing.Mode) {
      case css::style::LineSpacingMode::PROP: return spacing.Height * 12.0f / 100.0f;
      case css::style::LineSpacingMode::LEADING:  // 1/100 mm added to a single line
        return 12.0f + spacing.Height * 72.0f / 2540.0f;
      default: return spacing.Height * 72.0f / 2540.0f;  // FIX, MINIMUM: 1/100 mm
    }
  }
  void SetLineSpacing(float points) override {
    // Writer's proportional spacing, in percent of a single line.
    if (!(points > 0.0f && points <= 1584.0f))
      throw WordError(QStringLiteral("ParagraphFormat.LineSpacing: %1 is not a spacing in points").arg(points));
    css::style::LineSpacing spacing;
    spacing.Mode = css::style::LineSpacingMode::PROP;
    spacing.Height = static_cast<sal_Int16>(std::lround(points / 12.0f * 100.0f));
    range_->SetParagraph("ParaLineSpacing", Any(spacing));
  }

 private:
  std::shared_ptr<RangeImpl> range_;
};

std::shared_ptr<wordauto::Font> RangeImpl::Font() {
  document_->Call([] {});
  return std::make_shared<FontImpl>(shared_from_this());
}

std::shared_ptr<wordauto::ParagraphFormat> RangeImpl::ParagraphFormat() {
  document_->Call([] {});
  return std::make_shared<ParagraphFormatImpl>(shared_from_this());
}

int Position(const OleVariant& v, int omitted, const char* name) {
  if (v.IsEmpty()) return omitted;
  if (v.IsInt()) return v.ToInt();
  throw WordError(QStringLiteral("Document.Range: %1 must be a position, not %2")
                      .arg(QLatin1String(name), v.Describe()));
}

std::shared_ptr<wordauto::Range> DocumentImpl::Range(const OleVariant& Start, const OleVariant& End) {
  return Call([&] {
    const int start = Position(Start, 0, "Start");
    const int end = Position(End, Length() + 1, "End");
    if (start > end)
      throw WordError(QStringLiteral("Document.Range: Start %1 is after End %2").arg(start).arg(end));
    return std::shared_ptr<wordauto::Range>(std::make_shared<RangeImpl>(shared_from_this(), start, end));
  });
}

QString DefaultFilter(Session& session);

void DocumentImpl::SaveAs(const OleVariant& FileName, const OleVariant& FileFormat,
                          const OleVariant& LockComments, const OleVariant& Password,
                          const OleVariant& AddToRecentFiles, const OleVariant& WritePassword,
                          const OleVariant& ReadOnlyRecommended, const OleVariant& EmbedTrueTypeFonts,
                          const OleVariant& SaveNativePictureFormat, const OleVariant& SaveFormsData,
                          const OleVariant& SaveAsAOCELetter, const OleVariant& Encoding,
                          const OleVariant& InsertLineBreaks, const OleVariant& AllowSubstitutions,
                          const OleVariant& LineEnding, const OleVariant& AddBiDiMarks) {
  Call([&] {
    RequireOmitted({{"LockComments", &LockComments},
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
                    {"AddBiDiMarks", &AddBiDiMarks}},
                   "Document.SaveAs");
    if (!FileName.IsText() || FileName.ToText().isEmpty())
      throw WordError(QStringLiteral("Document.SaveAs: the file name must be a path, not %1")
                          .arg(FileName.Describe()));
    QString filter;
    if (FileFormat.IsEmpty()) {
      filter = DefaultFilter(*session_);
    } else if (FileFormat.IsInt() && FileFormat.ToInt() == wordauto::wdFormatPDF) {
      filter = QStringLiteral("writer_pdf_Export");
    } else {
      throw WordError(QStringLiteral("Document.SaveAs: the file format %1 is not offered")
                          .arg(FileFormat.Describe()));
    }
    // A lone surrogate can't be a file name's character: the URL would carry
    // it as bytes that are no UTF-8, a name that no program can show or
    // address again. It becomes U+FFFD, as in the text.
    const QFileInfo file(WholePairs(FileName.ToText()));
    // The engine makes missing folders on its way to the file; a folder that
    // is gone (removed after the user chose it) is a failure instead, as it
    // is for any word processor.
    if (!file.absoluteDir().exists())
      throw WordError(QStringLiteral("Document.SaveAs: the folder %1 does not exist").arg(file.absolutePath()));
    const QString url = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    // A copy is written; the document stays as it was, attached to no file.
    const Reference<css::frame::XStorable> storable(component_, UNO_QUERY_THROW);
    const css::beans::PropertyValue values[] = {Property("FilterName", Any(ToOU(filter))),
                                                Property("Overwrite", Any(true))};
    const Sequence<css::beans::PropertyValue> properties(values, 2);
    storable->storeToURL(ToOU(url), properties);
  }, Length());
}

class ApplicationImpl;

void DocumentImpl::Close(const OleVariant& SaveChanges, const OleVariant& OriginalFormat,
                         const OleVariant& RouteDocument) {
  Call([&] {
    if (!IsDoNotSave(SaveChanges))
      throw WordError(QStringLiteral("Document.Close: SaveChanges %1 is not offered; only "
                                     "wdDoNotSaveChanges closes a document")
                          .arg(SaveChanges.Describe()));
    RequireOmitted({{"OriginalFormat", &OriginalFormat}, {"RouteDocument", &RouteDocument}},
                   "Document.Close");
    auto& open = session_->OpenDocuments();
    open.erase(std::remove(open.begin(), open.end(), shared_from_this()), open.end());
    CloseNow();
  });
}

QString DefaultFilter(Session& session);

QString VersionOf(Session& session) {
  if (!session.version) {
    const Reference<css::container::XNameAccess> filters(
        session.Context()->getServiceManager()->createInstanceWithContext(
            "com.sun.star.document.FilterFactory", session.Context()),
        UNO_QUERY_THROW);
    const bool current = filters->hasByName("MS Word 2007 XML") && filters->hasByName("writer_pdf_Export");
    session.version = current ? QStringLiteral("16.0") : QStringLiteral("11.0");
  }
  return *session.version;
}

QString DefaultFilter(Session& session) {
  return VersionOf(session) == QStringLiteral("16.0") ? QStringLiteral("MS Word 2007 XML")
                                                      : QStringLiteral("MS Word 97");
}

void Session::Shutdown() {
  if (!profile_ && !process_.Running()) {
    ended_ = true;
    return;
  }
  const bool wasEnded = ended_;
  ended_ = true;
  // Only an engine that was told to terminate gets time to end by itself;
  // one that never answered, or that the watchdog gave up on, is killed.
  bool told = false;
  if (!wasEnded && desktop_.is() && process_.Running()) {
    told = true;
    try {
      ArmedScope armed(watchdog_, gCallMs.load());
      for (const auto& document : documents_) {
        try {
          document->CloseNow();
        } catch (...) {
        }
      }
      if (desktop_.is()) desktop_->terminate();
    } catch (...) {
      // The engine may drop the connection before it answers: it is ending.
    }
  }
  documents_.clear();
  if (!told || watchdog_.Fired() || !process_.WaitFor(gQuitMs.load())) process_.Kill();
  desktop_.clear();
  context_.clear();
  if (profile_ && !process_.Running()) RemovePipes(InstallationUrl(profile_->UserInstallation()), pipeName_);
  profile_.reset();
}

class DocumentsImpl : public wordauto::Documents {
 public:
  explicit DocumentsImpl(std::shared_ptr<Session> session) : session_(std::move(session)) {}
  std::shared_ptr<wordauto::Document> Add(const OleVariant& Template, const OleVariant& NewTemplate,
                                          const OleVariant& DocumentType, const OleVariant& Visible) override {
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
      session_->OpenDocuments().push_back(document);
      return std::shared_ptr<wordauto::Document>(document);
    });
  }

 private:
  std::shared_ptr<Session> session_;
};

class ApplicationImpl : public wordauto::Application {
 public:
  explicit ApplicationImpl(std::shared_ptr<Session> session) : session_(std::move(session)) {}
  ~ApplicationImpl() override { session_->End(); }

  void SetVisible(bool visible) override {
    session_->Call([&] {
      if (visible) throw WordError(QStringLiteral("The word processor runs headless and can't be shown"));
    });
  }
  QString Version() override {
    return session_->Call([&] { return VersionOf(*session_); });
  }
  std::shared_ptr<wordauto::Documents> Documents() override {
    return session_->Call([&] { return std::make_shared<DocumentsImpl>(session_); });
  }
  std::shared_ptr<wordauto::Document> ActiveDocument() override {
    return session_->Call([&] {
      if (session_->OpenDocuments().empty()) throw WordError(QStringLiteral("There is no open document"));
      return std::shared_ptr<wordauto::Document>(session_->OpenDocuments().back());
    });
  }
  void Quit(const OleVariant& SaveChanges, const OleVariant& OriginalFormat,
            const OleVariant& RouteDocument) override {
    session_->Call([&] {
      if (!IsDoNotSave(SaveChanges))
        throw WordError(QStringLiteral("Application.Quit: SaveChanges %1 is not offered; only "
                                       "wdDoNotSaveChanges ends the word processor")
                            .arg(SaveChanges.Describe()));
      RequireOmitted({{"OriginalFormat", &OriginalFormat}, {"RouteDocument", &RouteDocument}},
                     "Application.Quit");
    });
    session_->End();
  }

  Session& OwnSession() { return *session_; }

 private:
  std::shared_ptr<Session> session_;
};

}  // namespace
}  // namespace lo

#define SCRIVONA_EXPORT extern "C" __attribute__((visibility("default")))

SCRIVONA_EXPORT wordauto::Application* scrivona_new_word_application() {
  auto session = std::make_shared<lo::Session>();
  session->Start();
  return new lo::ApplicationImpl(std::move(session));
}

SCRIVONA_EXPORT void scrivona_lo_set_bounds(const lo::Bounds* bounds) {
  lo::gStartMs = bounds->startMs;
  lo::gCallMs = bounds->callMs;
  lo::gQuitMs = bounds->quitMs;
}

SCRIVONA_EXPORT void scrivona_lo_get_bounds(lo::Bounds* bounds) {
  *bounds = {lo::gStartMs.load(), lo::gCallMs.load(), lo::gQuitMs.load()};
}

SCRIVONA_EXPORT bool scrivona_lo_engine_info(wordauto::Application* application, lo::EngineInfo* info) {
  auto* impl = dynamic_cast<lo::ApplicationImpl*>(application);
  if (!impl) return false;
  info->pid = impl->OwnSession().Pid();
  info->profileRoot = impl->OwnSession().ProfileRoot();
  info->pipeName = impl->OwnSession().PipeName();
  return true;
}

SCRIVONA_EXPORT bool scrivona_lo_paragraphs(wordauto::Document* document,
                                            std::vector<lo::ParagraphProbe>* paragraphs, QString* error) {
  auto* impl = dynamic_cast<lo::DocumentImpl*>(document);
  if (!impl) return false;
  try {
    impl->Call([&] {
      paragraphs->clear();
      const Reference<css::container::XEnumerationAccess> access(impl->Text(), UNO_QUERY_THROW);
      const auto each = access->createEnumeration();
      while (each->hasMoreElements()) {
        const Reference<css::lang::XServiceInfo> info(each->nextElement(), UNO_QUERY_THROW);
        if (!info->supportsService("com.sun.star.text.Paragraph")) continue;
        const Reference<css::beans::XPropertySet> paragraph(info, UNO_QUERY_THROW);
        lo::ParagraphProbe probe;
        probe.text = lo::ToQ(Reference<css::text::XTextRange>(info, UNO_QUERY_THROW)->getString());
        sal_Int16 adjust = 0;
        paragraph->getPropertyValue("ParaAdjust") >>= adjust;
        switch (static_cast<css::style::ParagraphAdjust>(adjust)) {
          case css::style::ParagraphAdjust_RIGHT: probe.alignment = 2; break;
          case css::style::ParagraphAdjust_CENTER: probe.alignment = 1; break;
          case css::style::ParagraphAdjust_BLOCK: probe.alignment = 3; break;
          default: probe.alignment = 0;
        }
        css::style::LineSpacing spacing;
        paragraph->getPropertyValue("ParaLineSpacing") >>= spacing;
        probe.lineSpacing = spacing.Mode == css::style::LineSpacingMode::PROP
                                ? spacing.Height * 12.0f / 100.0f
                                : spacing.Height * 72.0f / 2540.0f;
        const auto character = [&](const Reference<css::beans::XPropertySet>& from) {
          OUString name;
          float size = 0;
          from->getPropertyValue("CharFontName") >>= name;
          from->getPropertyValue("CharHeight") >>= size;
          // Neighbouring portions that agree count once.
          if (probe.fontNames.isEmpty() || probe.fontNames.back() != lo::ToQ(name))
            probe.fontNames << lo::ToQ(name);
          if (probe.sizes.empty() || probe.sizes.back() != size) probe.sizes.push_back(size);
        };
        if (probe.text.isEmpty()) {
          character(paragraph);
        } else {
          const Reference<css::container::XEnumerationAccess> portions(paragraph, UNO_QUERY_THROW);
          const auto portion = portions->createEnumeration();
          while (portion->hasMoreElements()) {
            const Reference<css::text::XTextRange> range(portion->nextElement(), UNO_QUERY_THROW);
            if (range->getString().isEmpty()) continue;
            character(Reference<css::beans::XPropertySet>(range, UNO_QUERY_THROW));
          }
        }
        paragraphs->push_back(probe);
      }
    });
    return true;
  } catch (const WordError& e) {
    if (error) *error = e.Text();
    return false;
  }
}
