#include "tests/harness/screen_model.h"

#include <gtest/gtest.h>

namespace harness {
namespace {

// A read can end inside a character: the model must still see it whole.
TEST(ScreenModel, CharacterSplitAcrossReadsArrivesWhole) {
  ScreenModel model(2, 10, [](std::string_view) {});
  model.feed("a\xE2");
  model.feed("\x95");
  model.feed("\x90z");
  EXPECT_EQ(model.row_trimmed(0), "a\xE2\x95\x90z");
}

}  // namespace
}  // namespace harness
