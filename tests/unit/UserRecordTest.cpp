#include <gtest/gtest.h>

#include <string>

#include "core/users/UserRecord.h"

namespace varnek {
namespace {

// Changing one text copies the block around it: every column, from and to
// empty, short and long texts (lengths of one and of two bytes), must give
// what building the texts anew gives.
TEST(UserRecordTest, ChangingOneTextKeepsEveryOther) {
  const std::string lengths[] = {"", "x", std::string(127, 'a'), std::string(128, 'b'), std::string(300, 'c')};
  for (std::size_t column = 0; column < kUserColumnCount; ++column) {
    for (const std::string& before : lengths) {
      for (const std::string& after : lengths) {
        UserCells cells{};
        std::string texts[kUserColumnCount];
        for (std::size_t i = 0; i < kUserColumnCount; ++i) {
          texts[i] = i == column ? before : "text" + std::to_string(i);
          cells[i] = texts[i];
        }
        UserCellTexts changed(cells);
        changed.Set(column, after);
        cells[column] = after;
        EXPECT_EQ(changed.Views(), cells) << "column " << column << ", " << before.size() << " to " << after.size();
      }
    }
  }
  // From nothing at all (no block) to one text and back.
  UserCellTexts none;
  none.Set(2, "1.2.3.4");
  EXPECT_EQ(none[2], "1.2.3.4");
  EXPECT_EQ(none[0], "");
  none.Set(2, "");
  EXPECT_EQ(none.Views(), UserCells{});
}

}  // namespace
}  // namespace varnek
