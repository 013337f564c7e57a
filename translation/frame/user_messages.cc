#include "frame/user_messages.h"

#include "platform/messages.h"

namespace obc {

void ShowWarning(std::string_view text) { ShowWarning(nullptr, text); }

bool AskQuestion(std::string_view text) { return AskQuestion(nullptr, text); }

void ShowWarning(platform::WindowHandle owner, std::string_view text) {
  platform::ShowMessage(owner, text, kWarningCaption, platform::MessageButtons::kOk);
}

bool AskQuestion(platform::WindowHandle owner, std::string_view text) {
  return platform::AskYesNo(owner, text);
}

}  // namespace obc
