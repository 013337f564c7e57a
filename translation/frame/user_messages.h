// obc64's messages to the user: warnings in a box captioned "Warning" with an
// OK button and no owner, and Yes/No questions with the default caption.
#pragma once

#include <string_view>

#include "platform/messages.h"

namespace obc {

inline constexpr std::string_view kWarningCaption = "Warning";

void ShowWarning(std::string_view text);

// True when the user answers Yes.
bool AskQuestion(std::string_view text);

// The same, owned by the window `owner` (null: no owner).
void ShowWarning(platform::WindowHandle owner, std::string_view text);
bool AskQuestion(platform::WindowHandle owner, std::string_view text);

}  // namespace obc
