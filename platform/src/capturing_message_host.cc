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

}  // namespace platform
