// obc64's messages to the user: warnings in a box captioned "Warning" with an
// OK button and no owner, and Yes/No questions with the default caption.
#pragma once

#include <string_view>

namespace obc {

inline constexpr std::string_view kWarningCaption = "Warning";

void ShowWarning(std::string_view text);

// True when the user answers Yes.
bool AskQuestion(std::string_view text);

}  // namespace obc
