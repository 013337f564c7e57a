#include "platform/messages.h"

#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <iostream>
#include <string>

namespace platform {

namespace {

TerminalMessageHost& TerminalHost() {
  static TerminalMessageHost host;
  return host;
}

std::atomic<MessageHost*> current_host{nullptr};

MessageHost& CurrentHost() {
  MessageHost* host = current_host.load();
  return host != nullptr ? *host : TerminalHost();
}

const char* ButtonPrompt(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::kOk:
      return nullptr;
    case MessageButtons::kOkCancel:
      return "[O]k/[C]ancel";
    case MessageButtons::kYesNo:
      return "[Y]es/[N]o";
    case MessageButtons::kYesNoCancel:
      return "[Y]es/[N]o/[C]ancel";
  }
  return nullptr;
}

// Reads one answer from the terminal; nothing usable gives the first button.
MessageResult ReadAnswer(const MessageRequest& request) {
  std::string line;
  if (!std::getline(std::cin, line) || line.empty()) return request.FirstButton();
  const char c = static_cast<char>(line[0] | 0x20);  // ASCII lower case
  switch (request.buttons) {
    case MessageButtons::kOk:
      return MessageResult::kOk;
    case MessageButtons::kOkCancel:
      return c == 'c' ? MessageResult::kCancel : MessageResult::kOk;
    case MessageButtons::kYesNo:
      return c == 'y' ? MessageResult::kYes : MessageResult::kNo;
    case MessageButtons::kYesNoCancel:
      if (c == 'y') return MessageResult::kYes;
      if (c == 'n') return MessageResult::kNo;
      return MessageResult::kCancel;
  }
  return request.FirstButton();
}

}  // namespace

MessageResult MessageRequest::FirstButton() const {
  switch (buttons) {
    case MessageButtons::kOk:
    case MessageButtons::kOkCancel:
      return MessageResult::kOk;
    case MessageButtons::kYesNo:
    case MessageButtons::kYesNoCancel:
      return MessageResult::kYes;
  }
  return MessageResult::kOk;
}

MessageHost::~MessageHost() = default;

std::optional<std::string> MessageHost::AskText(const TextRequest& request) {
  (void)request;
  return std::nullopt;
}

std::optional<std::string> TerminalMessageHost::AskText(const TextRequest& request) {
  if (isatty(STDIN_FILENO) == 0) return std::nullopt;
  std::fprintf(stderr, "%s: %s ", request.caption.c_str(), request.prompt.c_str());
  std::fflush(stderr);
  termios saved{};
  const bool quiet = request.hidden && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (quiet) {
    termios silent = saved;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
  }
  std::string line;
  const bool read = static_cast<bool>(std::getline(std::cin, line));
  if (quiet) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputc('\n', stderr);
  }
  if (!read) return std::nullopt;
  return line;
}

MessageResult TerminalMessageHost::Show(const MessageRequest& request) {
  std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
  const char* prompt = ButtonPrompt(request.buttons);
  if (prompt == nullptr) return MessageResult::kOk;
  if (isatty(STDIN_FILENO) == 0) return request.FirstButton();
  std::fprintf(stderr, "%s ", prompt);
  std::fflush(stderr);
  return ReadAnswer(request);
}

MessageHost* SetMessageHost(MessageHost* host) { return current_host.exchange(host); }

MessageResult ShowMessage(WindowHandle owner, std::string_view text, std::string_view caption,
                          MessageButtons buttons) {
  MessageRequest request;
  request.owner = owner;
  request.text = std::string(text);
  request.caption = caption.empty() ? std::string(kDefaultCaption) : std::string(caption);
  request.buttons = buttons;
  return CurrentHost().Show(request);
}

bool AskYesNo(WindowHandle owner, std::string_view text, std::string_view caption) {
  return ShowMessage(owner, text, caption, MessageButtons::kYesNo) == MessageResult::kYes;
}

std::optional<std::string> AskText(WindowHandle owner, std::string_view prompt,
                                   std::string_view caption, bool hidden) {
  TextRequest request;
  request.owner = owner;
  request.prompt = std::string(prompt);
  request.caption = caption.empty() ? std::string(kDefaultCaption) : std::string(caption);
  request.hidden = hidden;
  return CurrentHost().AskText(request);
}

}  // namespace platform
