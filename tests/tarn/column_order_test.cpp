/*
 * Checks how column_rows deals entry indices into screen rows, either down the columns or, with
 * the third argument true, across them. Expected values are zero-based indices with one inner
 * vector per row, and rows may differ in length.
 */
#include "tarn/column_order.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using Rows = std::vector<std::vector<size_t>>;

TEST(ColumnRows, DownTheColumns) {
  // 1-based: 1 4 7 10 / 2 5 8 / 3 6 9
  EXPECT_EQ(column_rows(10, 4, false), (Rows{{0, 3, 6, 9}, {1, 4, 7}, {2, 5, 8}}));
  // Five entries in four columns use three: 1 3 5 / 2 4
  EXPECT_EQ(column_rows(5, 4, false), (Rows{{0, 2, 4}, {1, 3}}));
  EXPECT_EQ(column_rows(1, 4, false), (Rows{{0}}));
  EXPECT_EQ(column_rows(3, 1, false), (Rows{{0}, {1}, {2}}));
}

TEST(ColumnRows, AcrossOnlyTheLastRowShort) {
  EXPECT_EQ(column_rows(5, 4, true), (Rows{{0, 1, 2, 3}, {4}}));
  EXPECT_EQ(column_rows(3, 1, true), (Rows{{0}, {1}, {2}}));
}

TEST(ColumnRows, NoEntriesNoRows) {
  EXPECT_TRUE(column_rows(0, 4, false).empty());
}

}  // namespace
}  // namespace tarn
