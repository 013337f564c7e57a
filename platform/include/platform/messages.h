// Message boxes and Yes/No questions.
//
// The suite's libraries warn the user and ask questions through message boxes
// that have an owner window, a text, a caption and a set of buttons. Here every
// box goes to a MessageHost: by default the terminal host, which prints to
// standard error and asks on the terminal; tests install a capturing host that
// records each box and answers it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/export.h"

namespace platform {

// An owner window; null means the box belongs to no window.
using WindowHandle = void*;

enum class MessageButtons { kOk, kOkCancel, kYesNo, kYesNoCancel };

// The result of a box: the button that was pressed. The values are the
// conventional dialog command ids, since callers store and compare them.
enum class MessageResult : int { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };

// Caption a box gets when its caller gives none.
inline constexpr std::string_view kDefaultCaption = "Error";

struct PLATFORM_API MessageRequest {
  WindowHandle owner = nullptr;
  std::string text;
  std::string caption;
  MessageButtons buttons = MessageButtons::kOk;
  // The answer when nobody can be asked: the first button of the set.
  MessageResult FirstButton() const;
};

// A request for one line of text, such as a password. `hidden` asks that the
// text not be shown while it is typed.
struct PLATFORM_API TextRequest {
  WindowHandle owner = nullptr;
  std::string prompt;
  std::string caption;
  bool hidden = false;
};

class PLATFORM_API MessageHost {
 public:
  virtual ~MessageHost();
  virtual MessageResult Show(const MessageRequest& request) = 0;
  // The text entered, in UTF-8; nothing when the user cancels or nobody can
  // be asked. A host that cannot ask keeps this default.
  virtual std::optional<std::string> AskText(const TextRequest& request);
};

// Prints boxes to standard error. Boxes with a choice are asked on the
// terminal when standard input is one; otherwise they take the first button.
// Text is asked on the terminal likewise (without echo when hidden); without
// a terminal nothing is entered.
class PLATFORM_API TerminalMessageHost : public MessageHost {
 public:
  MessageResult Show(const MessageRequest& request) override;
  std::optional<std::string> AskText(const TextRequest& request) override;
};

// Installs `host` for the whole process and returns the one it replaces.
// Null restores the terminal host. The caller keeps ownership of `host`, which
// must outlive its installation.
PLATFORM_API MessageHost* SetMessageHost(MessageHost* host);

// Shows a box through the current host and returns the button pressed. An
// empty caption becomes kDefaultCaption.
PLATFORM_API MessageResult ShowMessage(WindowHandle owner, std::string_view text,
                                       std::string_view caption, MessageButtons buttons);

// Asks a Yes/No question; true when the answer is Yes.
PLATFORM_API bool AskYesNo(WindowHandle owner, std::string_view text,
                           std::string_view caption = {});

// Asks for one line of text through the current host. An empty caption
// becomes kDefaultCaption.
PLATFORM_API std::optional<std::string> AskText(WindowHandle owner, std::string_view prompt,
                                                std::string_view caption, bool hidden);

}  // namespace platform
