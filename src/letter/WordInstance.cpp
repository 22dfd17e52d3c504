#include "letter/WordInstance.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace letter {

std::int32_t ReadInteger(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    negative = text[i] == u'-';
    ++i;
  }
  if (i == text.size()) return 0;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
    if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(value);
}

bool VersionGate(const QString& firstReading, const QString& secondReading) {
  // The point is looked for in the second reading, the digits in the first.
  const qsizetype point = secondReading.indexOf(u'.') + 1;  // 1-based; 0: none
  const std::int32_t major = point > 1 ? ReadInteger(firstReading.left(point - 1)) : 0;
  if (major != 12) return major > 12;
  QString rest = firstReading;
  const QString majorAndPoint = QString::number(major) + u'.';
  const qsizetype at = rest.indexOf(majorAndPoint);
  if (at >= 0) rest.remove(at, majorAndPoint.size());
  return ReadInteger(rest.left(2)) >= 64;
}

QString StartFailedMessage(const std::optional<wordauto::WordError>& failure) {
  if (failure && failure->kind() == wordauto::WordError::Kind::NoTemporaryFolder)
    return kWordMissingMessage + u'\n' + failure->text();
  return kWordMissingMessage;
}

WordInstance::WordInstance(wordauto::ServerFactory server) : server_(std::move(server)) {}

bool WordInstance::Start(std::optional<wordauto::WordError>* failure) {
  try {
    application_ = std::make_unique<wordauto::TWordApplication>(server_);
    application_->ConnectKind = wordauto::ckNewInstance;
    application_->Connect();
    application_->SetVisible(false);
    const QString first = application_->Version();
    const QString second = application_->Version();
    newWord_ = VersionGate(first, second);
    return true;
  } catch (const wordauto::WordError& error) {
    if (failure) *failure = error;
  } catch (...) {
  }
  // An instance that was launched before a later step failed is ended now,
  // with its private profile, rather than left running hidden.
  application_.reset();
  return false;
}

void WordInstance::StartOrEndProcess(MessageBox& messages, const std::function<void()>& endProcess) {
  std::optional<wordauto::WordError> failure;
  if (Start(&failure)) return;
  messages.Show(StartFailedMessage(failure));
  if (endProcess) {
    endProcess();
  } else {
    std::fflush(nullptr);
    std::_Exit(0);
  }
}

void WordInstance::End() {
  if (!application_) return;
  try {
    application_->Quit(wordauto::wdDoNotSaveChanges, wordauto::EmptyParam, wordauto::EmptyParam);
    application_.reset();
  } catch (...) {
    // Word may already be gone: nothing to tell the user at the end.
  }
}

wordauto::TWordApplication& WordInstance::Application() {
  if (!application_) application_ = std::make_unique<wordauto::TWordApplication>(server_);
  return *application_;
}

bool WordInstance::Restart() {
  application_.reset();
  if (!Start()) return false;
  if (restarted) restarted();
  return true;
}

}  // namespace letter
