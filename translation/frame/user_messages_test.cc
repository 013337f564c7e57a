#include "frame/user_messages.h"

#include <gtest/gtest.h>

#include "platform/capturing_message_host.h"

namespace obc {
namespace {

TEST(UserMessages, WarningIsAnOkBoxCaptionedWarningWithNoOwner) {
  platform::CapturingMessageHost host;
  ShowWarning("Can not determine size of binary part of rule file");
  ASSERT_EQ(host.shown().size(), 1u);
  const platform::MessageRequest& box = host.shown()[0];
  EXPECT_EQ(box.caption, "Warning");
  EXPECT_EQ(box.text, "Can not determine size of binary part of rule file");
  EXPECT_EQ(box.buttons, platform::MessageButtons::kOk);
  EXPECT_EQ(box.owner, nullptr);
}

TEST(UserMessages, QuestionCountsOnlyYes) {
  platform::CapturingMessageHost host;
  host.QueueAnswer(platform::MessageResult::kYes);
  host.QueueAnswer(platform::MessageResult::kNo);
  host.QueueAnswer(platform::MessageResult::kCancel);
  EXPECT_TRUE(AskQuestion("Overwrite?"));
  EXPECT_FALSE(AskQuestion("Overwrite?"));
  EXPECT_FALSE(AskQuestion("Overwrite?"));
  EXPECT_EQ(host.shown()[0].buttons, platform::MessageButtons::kYesNo);
  EXPECT_EQ(host.shown()[0].caption, platform::kDefaultCaption);
}

}  // namespace
}  // namespace obc
