// Asking the user for the password that protects a table's embedded files.
//
// This is the one place that asks; the password dialog of the settings
// dialogs will replace its body and keep its contract.
#pragma once

#include <cstdint>
#include <string>

#include "platform/messages.h"

namespace obc::embedded {

// The password the user enters, in `code_page` (characters it cannot hold
// become '?'), at most kPasswordEntryLimit bytes; empty when the user
// cancels. The request goes to the platform's message host, owned by
// `parent`.
std::string AskPassword(platform::WindowHandle parent, uint32_t code_page);

inline constexpr std::size_t kPasswordEntryLimit = 1014;

}  // namespace obc::embedded
