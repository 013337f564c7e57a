#include "frame/library_state.h"

#include <gtest/gtest.h>

namespace obc {
namespace {

TEST(LibraryState, AttachMarksAttachedAndClearsTheOptionsWord) {
  LibraryState& state = State();
  state.options_word = 0x12345678;
  AttachProcess();
  EXPECT_EQ(state.attached, 1u);
  EXPECT_EQ(state.options_word, 0u);
}

TEST(LibraryState, HandleTemplateStartsEveryHandleOnTheOptionsWord) {
  const HandleTemplate& t = State().handle_template;
  EXPECT_EQ(t.record_size, 45864u);
  EXPECT_EQ(t.record_version, 0x30002u);
  EXPECT_EQ(t.options_sink, &State().options_word);
  EXPECT_EQ(t.table_count, 0u);
}

TranslationHandle* closed_handle = nullptr;
void RecordClose(TranslationHandle* handle) { closed_handle = handle; }

TEST(LibraryState, DetachClosesAndForgetsTheLastHandle) {
  LibraryState& state = State();
  AttachProcess();
  auto* fake = reinterpret_cast<TranslationHandle*>(&state);  // never dereferenced
  state.last_handle = fake;
  state.close_handle = &RecordClose;
  DetachProcess();
  EXPECT_EQ(closed_handle, fake);
  EXPECT_EQ(state.last_handle, nullptr);
  EXPECT_EQ(state.attached, 0u);

  closed_handle = nullptr;
  DetachProcess();  // nothing left to close
  EXPECT_EQ(closed_handle, nullptr);
  state.close_handle = nullptr;
  AttachProcess();
}

}  // namespace
}  // namespace obc
