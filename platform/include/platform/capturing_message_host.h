// A message host for tests: records every box and answers from a queue.
#pragma once

#include <deque>
#include <vector>

#include "platform/messages.h"

namespace platform {

class CapturingMessageHost : public MessageHost {
 public:
  // Installs itself on construction and restores the previous host when
  // destroyed, so a test cannot leak its host into the next one.
  CapturingMessageHost();
  ~CapturingMessageHost() override;
  CapturingMessageHost(const CapturingMessageHost&) = delete;
  CapturingMessageHost& operator=(const CapturingMessageHost&) = delete;

  MessageResult Show(const MessageRequest& request) override;
  std::optional<std::string> AskText(const TextRequest& request) override;

  // Answers for the next boxes, in order; a box with no queued answer takes
  // its first button.
  void QueueAnswer(MessageResult answer) { answers_.push_back(answer); }

  // Texts for the next requests for text, in order; a request with no queued
  // text gets nothing (as a cancelled one).
  void QueueText(std::optional<std::string> text) { texts_.push_back(std::move(text)); }

  const std::vector<MessageRequest>& shown() const { return shown_; }
  const std::vector<TextRequest>& text_requests() const { return text_requests_; }
  void Clear() {
    shown_.clear();
    text_requests_.clear();
  }

 private:
  MessageHost* previous_;
  std::deque<MessageResult> answers_;
  std::vector<MessageRequest> shown_;
  std::deque<std::optional<std::string>> texts_;
  std::vector<TextRequest> text_requests_;
};

}  // namespace platform
