/*
 * Checks the progress line: counts with thousands separators and singular or plural nouns, then as
 * much of the path's end as the width allows.
 */
#include "tarn/read_progress.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// Width is in screen columns, not bytes. At 60, the figures and two spaces take 36 and the dots 3,
// leaving 21 for the path's end. A wide character takes two columns, so 本 needs width 44.
TEST(ProgressText, FiguresThenTheEndOfThePathCutToFit) {
  const struct {
    uint64_t dirs, entries;
    const char* path;
    size_t width;
    const char* text;
  } cases[] = {
      {1, 1, "c:\\", 79, "Reading: 1 directory, 1 entry  c:\\"},
      {1234, 56789, "c:\\usr\\share\\", 79,
       "Reading: 1,234 directories, 56,789 entries  c:\\usr\\share\\"},
      {3, 40, "c:\\usr\\share\\icons\\hicolor\\48x48\\apps\\", 60,
       "Reading: 3 directories, 40 entries  ...s\\hicolor\\48x48\\apps\\"},
      {3, 40, "c:\\日本語\\", 42, "Reading: 3 directories, 40 entries  ...語\\"},
      {3, 40, "c:\\日本語\\", 43, "Reading: 3 directories, 40 entries  ...語\\"},  // no half of 本
      {3, 40, "c:\\日本語\\", 44, "Reading: 3 directories, 40 entries  ...本語\\"},
      {7, 0, "", 79, "Reading: 7 directories, 0 entries"},
      {12345, 67890, "c:\\x\\", 20, "Reading: 12,345 dire"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(progress_text(c.dirs, c.entries, c.path, c.width), c.text)
        << c.path << " " << c.width;
  }
}

}  // namespace
}  // namespace tarn
