#include "frame/user_messages.h"

#include "platform/messages.h"

namespace obc {

void ShowWarning(std::string_view text) {
  platform::ShowMessage(nullptr, text, kWarningCaption, platform::MessageButtons::kOk);
}

bool AskQuestion(std::string_view text) { return platform::AskYesNo(nullptr, text); }

}  // namespace obc
