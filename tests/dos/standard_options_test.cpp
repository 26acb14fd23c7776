/*
 * Checks which argument lists standard_option answers, and that version_line is built around
 * suite_version.
 */
#include "dos/standard_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace dos {
namespace {

TEST(StandardOptions, AnsweredOnlyWhenAloneAndSpelledExactly) {
  using Args = std::vector<const char*>;
  const struct {
    Args args;
    StandardOption option;
  } cases[] = {
      {{"p", "--help"}, StandardOption::Help},
      {{"p", "--version"}, StandardOption::Version},
      {{"p"}, StandardOption::None},
      {{"p", "--help", "x"}, StandardOption::None},  // the program's own parsing has it
      {{"p", "x", "--version"}, StandardOption::None},
      {{"p", "--HELP"}, StandardOption::None},
      {{"p", "-help"}, StandardOption::None},
      {{"p", "--help="}, StandardOption::None},
  };
  for (const auto& c : cases) {
    // Unlike main's argv, the vector has no null after its last pointer, so standard_option must
    // stop at the count.
    EXPECT_EQ(standard_option(static_cast<int>(c.args.size()), c.args.data()), c.option)
        << c.args.size() << " " << c.args.back();
  }
}

TEST(StandardOptions, VersionLineNamesTheProgramAndTheSuite) {
  EXPECT_EQ(version_line("scrubber"),
            "scrubber (tarn suite) " + std::string(suite_version()) + "\n");
  // The comparison above takes suite_version on both sides and would pass with an empty one, so
  // that is ruled out here.
  EXPECT_FALSE(suite_version().empty());
}

}  // namespace
}  // namespace dos
