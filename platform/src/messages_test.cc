#include "platform/messages.h"

#include <gtest/gtest.h>

#include "platform/capturing_message_host.h"

namespace platform {
namespace {

TEST(Messages, BoxReachesTheHostWithOwnerTextCaptionAndButtons) {
  CapturingMessageHost host;
  int owner_window = 0;
  EXPECT_EQ(ShowMessage(&owner_window, "Disk full", "Warning", MessageButtons::kOk),
            MessageResult::kOk);
  ASSERT_EQ(host.shown().size(), 1u);
  const MessageRequest& box = host.shown()[0];
  EXPECT_EQ(box.owner, &owner_window);
  EXPECT_EQ(box.text, "Disk full");
  EXPECT_EQ(box.caption, "Warning");
  EXPECT_EQ(box.buttons, MessageButtons::kOk);
}

TEST(Messages, EmptyCaptionTakesTheDefault) {
  CapturingMessageHost host;
  ShowMessage(nullptr, "text", "", MessageButtons::kOk);
  EXPECT_EQ(host.shown().at(0).caption, kDefaultCaption);
}

TEST(Messages, QuestionsAreAnsweredInOrderThenByTheFirstButton) {
  CapturingMessageHost host;
  host.QueueAnswer(MessageResult::kNo);
  host.QueueAnswer(MessageResult::kYes);
  EXPECT_FALSE(AskYesNo(nullptr, "Overwrite a.txt?"));
  EXPECT_TRUE(AskYesNo(nullptr, "Overwrite b.txt?"));
  EXPECT_TRUE(AskYesNo(nullptr, "Overwrite c.txt?"));  // queue empty: Yes is first
  ASSERT_EQ(host.shown().size(), 3u);
  EXPECT_EQ(host.shown()[1].text, "Overwrite b.txt?");
  EXPECT_EQ(host.shown()[1].buttons, MessageButtons::kYesNo);
}

TEST(Messages, HostsNestAndRestore) {
  CapturingMessageHost outer;
  {
    CapturingMessageHost inner;
    ShowMessage(nullptr, "inner", "c", MessageButtons::kOk);
    EXPECT_EQ(inner.shown().size(), 1u);
  }
  ShowMessage(nullptr, "outer", "c", MessageButtons::kOk);
  ASSERT_EQ(outer.shown().size(), 1u);
  EXPECT_EQ(outer.shown()[0].text, "outer");
}

TEST(Messages, TextRequestsAreAnsweredInOrderThenWithNothing) {
  CapturingMessageHost host;
  host.QueueText("secret");
  host.QueueText(std::nullopt);
  int owner_window = 0;
  EXPECT_EQ(AskText(&owner_window, "Password:", "", true), "secret");
  EXPECT_EQ(AskText(nullptr, "Password:", "Rule file", true), std::nullopt);  // cancelled
  EXPECT_EQ(AskText(nullptr, "Name:", "Rule file", false), std::nullopt);     // queue empty
  ASSERT_EQ(host.text_requests().size(), 3u);
  EXPECT_EQ(host.text_requests()[0].owner, &owner_window);
  EXPECT_EQ(host.text_requests()[0].caption, kDefaultCaption);
  EXPECT_TRUE(host.text_requests()[0].hidden);
  EXPECT_EQ(host.text_requests()[2].prompt, "Name:");
  EXPECT_FALSE(host.text_requests()[2].hidden);
  EXPECT_TRUE(host.shown().empty());
}

// A host that only shows boxes cannot be asked for text.
class BoxOnlyHost : public MessageHost {
 public:
  MessageResult Show(const MessageRequest& request) override { return request.FirstButton(); }
};

TEST(Messages, HostWithoutTextServiceEntersNothing) {
  BoxOnlyHost host;
  MessageHost* previous = SetMessageHost(&host);
  EXPECT_EQ(AskText(nullptr, "Password:", "", true), std::nullopt);
  SetMessageHost(previous);
}

}  // namespace
}  // namespace platform
