// File specs: what the user typed, made into a drive, an absolute
// directory and a file pattern.
#pragma once

#include <string>

namespace tarn {

// One file spec. Texts are lower case after normalisation; the
// host has no length limits, so neither have these fields.
struct FileSpec {
  std::string drive;     // "c:"
  std::string dir;       // "\util\" with leading and trailing backslash; "\" at the root
  std::string name;      // name pattern, at most 8 characters
  std::string ext;       // ".c", dot and at most 3 characters; "" without an extension
  std::string path;      // the whole normalised file spec, "c:\util\*.c"
  std::string dir_path;  // drive and dir, "c:\util\"; equal texts mean the same directory
};

// Rewrites `path` into its absolute, lower-case form: a drive, the directory
// from the root with ".." resolved, and a pattern; a directory gets
// "\????????.???". False, with `path` unchanged, when the named drive does not
// exist. "/" is accepted as a separator.
bool normalize_spec(std::string& path);

// Fills drive, dir, name, ext and dir_path from the file spec's normalised path.
void split_spec(FileSpec& spec);

// The first `count` characters of a UTF-8 text (all of it when shorter).
std::string cut_chars(const std::string& text, size_t count);

}  // namespace tarn
