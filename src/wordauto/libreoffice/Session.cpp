#include "wordauto/libreoffice/Session.h"

#include "wordauto/libreoffice/Document.h"
#include "wordauto/libreoffice/EngineLaunch.h"
#include "wordauto/libreoffice/Filters.h"
#include "wordauto/libreoffice/Installation.h"
#include "wordauto/libreoffice/ProfileSeed.h"

#include <QFileInfo>

#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>

#include <signal.h>

#include <chrono>
#include <future>
#include <utility>

namespace lo {

QString EngineVersion(const css::uno::Reference<css::uno::XComponentContext>& context) {
  const css::uno::Reference<css::container::XNameAccess> filters(
      context->getServiceManager()->createInstanceWithContext("com.sun.star.document.FilterFactory", context),
      css::uno::UNO_QUERY_THROW);
  const bool current = filters->hasByName(rtl::OUString::createFromAscii(kDocxFilter)) &&
                       filters->hasByName(rtl::OUString::createFromAscii(kPdfFilter));
  return current ? QStringLiteral("16.0") : QStringLiteral("11.0");
}

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;
using wordauto::WordError;

Session::Session(const Bounds& bounds, std::function<void()> launched)
    : bounds_(bounds), launched_(std::move(launched)), watchdog_([this] { process_.Signal(SIGKILL); }) {}

void Session::Launch() {
  // Only the process that really runs the engine can be tied to the
  // program's life (PR_SET_PDEATHSIG reaches no grandchild), waited for and
  // killed; the one restart the launcher would do for a new profile is done
  // here.
  const QString program = EngineProgram();
  if (!QFileInfo(program).isExecutable()) {
    ended_ = true;
    throw WordError(QStringLiteral("LibreOffice is not installed: %1 is missing").arg(program));
  }
  try {
    RemoveStaleProfiles();
    // In the first temporary folder that can hold the profile as prepared.
    profile_ = Profile::Create([](const Profile& profile) { SeedProfile(profile.UserInstallation()); });
    pipeName_ = NewPipeName();
    profile_->RecordPipeName(pipeName_);
    const int startMs = bounds_.startMs;
    const QStringList arguments = LaunchArguments(profile_->UserInstallation(), pipeName_);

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

    const auto launch = [&] { process_.Start(program, arguments, profile_->TemporaryFolder()); };
    launch();
    if (launched_) std::exchange(launched_, nullptr)();
    const Reference<css::uno::XInterface> remote = AwaitAnswer(process_, pipeName_, launch, tooLate, lateText);
    try {
      context_.set(remote, UNO_QUERY_THROW);
      // The version, which the start-up reads next, is asked for while the
      // desktop is made: the engine answers both at once. Its failure is
      // left to the reading, which asks again.
      auto reading = std::async(std::launch::async, [context = context_] { return EngineVersion(context); });
      desktop_ = css::frame::Desktop::create(context_);
      try {
        version = reading.get();
      } catch (...) {
      }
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
      ArmedScope armed(watchdog_, bounds_.callMs);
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
  spelling.reset();
  if (!told || watchdog_.Fired() || !process_.WaitFor(bounds_.quitMs)) process_.Kill();
  desktop_.clear();
  context_.clear();
  if (profile_ && !process_.Running()) RemovePipes(profile_->UserInstallation(), pipeName_);
  profile_.reset();
}

void Session::CheckAnswers() {
  CallWithin(bounds_.answerMs, [this] {
    if (process_.Stopped()) {
      Gone(QStringLiteral("The word processor was stopped"));
      throw WordError(endedText_, WordError::Kind::InstanceGone);
    }
    if (desktop_.is()) desktop_->getCurrentComponent();
  });
}

WordError Session::Failure(const css::uno::Any& caught) {
  const auto* e = static_cast<const css::uno::Exception*>(caught.getValue());
  const QString message = e ? ToQ(e->Message).trimmed() : QString();
  const QString kind = ToQ(caught.getValueTypeName());
  if (watchdog_.Fired()) {
    Gone(QStringLiteral("The word processor did not answer within %1 s and was ended").arg(bound_ / 1000.0));
    return WordError(endedText_, WordError::Kind::InstanceGone);
  }
  if (caught.isExtractableTo(cppu::UnoType<css::lang::DisposedException>::get()) || !process_.Running()) {
    Gone(QStringLiteral("The word processor is no longer running"));
    return WordError(message.isEmpty() ? endedText_ : endedText_ + QStringLiteral(": ") + message,
                     WordError::Kind::InstanceGone);
  }
  return WordError(message.isEmpty() ? kind : message);
}

}  // namespace lo
