#include "platform/capturing_message_host.h"

namespace platform {

CapturingMessageHost::CapturingMessageHost() : previous_(SetMessageHost(this)) {}

CapturingMessageHost::~CapturingMessageHost() { SetMessageHost(previous_); }

MessageResult CapturingMessageHost::Show(const MessageRequest& request) {
  shown_.push_back(request);
  if (answers_.empty()) return request.FirstButton();
  const MessageResult answer = answers_.front();
  answers_.pop_front();
  return answer;
}

std::optional<std::string> CapturingMessageHost::AskText(const TextRequest& request) {
  text_requests_.push_back(request);
  if (texts_.empty()) return std::nullopt;
  std::optional<std::string> text = std::move(texts_.front());
  texts_.pop_front();
  return text;
}

}  // namespace platform
