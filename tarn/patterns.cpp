/*
 * Expands a wildcard field to a run of "?" and weighs two patterns position by position. Both
 * steps split the text into UTF-8 characters first, so a multibyte letter fills one position.
 * Stars must be expanded before comparing, because the comparison treats only "?" as a wildcard.
 */
#include "tarn/patterns.h"

#include <vector>

#include "screen/screen_text.h"

namespace tarn {

namespace {

// Characters of a UTF-8 text, one string each, so that widths count characters.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> chars;
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = screen::character_end(text, pos);
    chars.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return chars;
}

std::string expand_field(const std::string& field, size_t width) {
  const std::vector<std::string> chars = characters(field);
  std::string result;
  for (size_t i = 0; i < chars.size(); ++i) {
    // With width 8, "ab*" stops at i = 2 and gains six "?"; a star at or past the width adds none.
    if (chars[i] == "*") return result + std::string(width > i ? width - i : 0, '?');
    result += chars[i];
  }
  return result;
}

}  // namespace

void expand_stars(FileSpec& spec) {
  spec.name = expand_field(spec.name, 8);
  spec.ext = expand_field(spec.ext, 4);
}

bool compare_patterns(const std::string& first, const std::string& second, int width,
                      PatternRelation& relation) {
  const std::vector<std::string> a = characters(first);
  const std::vector<std::string> b = characters(second);
  for (size_t pos = 0; pos < static_cast<size_t>(width); ++pos) {
    const bool a_ended = pos >= a.size();
    const bool b_ended = pos >= b.size();
    if (a_ended && b_ended) return true;
    if (a_ended) {
      // Only an ended first pattern against a "?" overrides an earlier relation.
      if (b[pos] != "?") return false;
      relation = PatternRelation::SecondCoversFirst;
    } else if (a[pos] == "?") {
      // A relation already set is kept here, even one carried over from the names; "?" on both
      // sides also takes this branch.
      if (relation == PatternRelation::None) relation = PatternRelation::FirstCoversSecond;
    } else if (b_ended) {
      return false;
    } else if (b[pos] == "?") {
      if (relation == PatternRelation::None) relation = PatternRelation::SecondCoversFirst;
    } else if (a[pos] != b[pos]) {
      return false;
    }
  }
  return true;
}

}  // namespace tarn
