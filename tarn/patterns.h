// Wildcard patterns of file specs: "*" written out as "?", and
// whether one pattern covers another.
#pragma once

#include <string>

#include "tarn/file_spec.h"

namespace tarn {

// How two patterns that match relate.
enum class PatternRelation { None, FirstCoversSecond, SecondCoversFirst };

// Rewrites a "*" in `name` (to 8 characters) and in `ext` (to 4, dot included)
// as the run of "?" it stands for; characters after the "*" are dropped.
void expand_stars(FileSpec& spec);

// Compares two patterns over at most `width` characters (8 for names, 4 for
// extensions). False when no name can match both the same way; otherwise true
// and `relation` updated: the caller sets it to None before the name
// comparison of a pair and carries it into the extension comparison.
bool compare_patterns(const std::string& first, const std::string& second, int width,
                      PatternRelation& relation);

}  // namespace tarn
