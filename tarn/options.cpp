/*
 * Reads the command line into the lister's state, one argument at a time, with the first character
 * deciding its kind. Option letters are looked up in a table whose rows say which word and bits
 * they touch and how. Arguments take effect in order on words that already hold the settings'
 * defaults, so a later letter can undo or replace an earlier one.
 */
#include "tarn/options.h"

#include "settings/block.h"
#include "tarn/entry_format.h"

namespace tarn {

using namespace settings;  // the OPT_ and OPT2_ names

namespace {

// What an option letter does to its word.
enum class Effect {
  kToggle,     // flips the bits
  kSet,        // sets the bits
  kColumns,    // picks the layout
  kSort,       // picks the sort key and ends sorting by extension groups
  kTree,       // tree view, no longer files only
  kFilesOnly,  // files only, no longer the tree view
};
enum class Word { kOptions, kOptions2 };

struct OptionLetter {
  char letter;
  Effect effect;
  Word word;
  uint16_t bits;
};

// Letters are lower case only, as the arguments arrive lower-cased. Each letter may have just one
// row: the lookup does not stop at a match, so a second row for a toggle would flip its bits back.
constexpr OptionLetter kOptionLetters[] = {
    {'1', Effect::kColumns, Word::kOptions, OPT_COLUMNS_1},
    {'l', Effect::kColumns, Word::kOptions, OPT_COLUMNS_1},
    {'2', Effect::kColumns, Word::kOptions, OPT_COLUMNS_2},
    {'4', Effect::kColumns, Word::kOptions, OPT_COLUMNS_4},
    {'6', Effect::kColumns, Word::kOptions, OPT_COLUMNS_6},
    {'3', Effect::kToggle, Word::kOptions2, OPT2_LINES_RETURN},
    {'5', Effect::kToggle, Word::kOptions2, OPT2_LINES_STAY},
    {'?', Effect::kSet, Word::kOptions, OPT_HELP},
    {'v', Effect::kSet, Word::kOptions, OPT_INFO},
    {'a', Effect::kToggle, Word::kOptions, OPT_ALL_FILES},
    {'b', Effect::kToggle, Word::kOptions2, OPT2_BATCH},
    {'c', Effect::kToggle, Word::kOptions, OPT_CLEAR_SCREEN},
    {'d', Effect::kTree, Word::kOptions, OPT_TREE},
    {'f', Effect::kFilesOnly, Word::kOptions, OPT_FILES_ONLY},
    {'e', Effect::kSort, Word::kOptions, OPT_SORT_EXT},
    {'n', Effect::kSort, Word::kOptions, OPT_SORT_NAME},
    {'s', Effect::kSort, Word::kOptions, OPT_SORT_SIZE},
    {'t', Effect::kSort, Word::kOptions, OPT_SORT_DATE},
    {'g', Effect::kToggle, Word::kOptions, OPT_DIRS_FIRST},
    {'h', Effect::kToggle, Word::kOptions2, OPT2_HORIZONTAL},
    {'j', Effect::kToggle, Word::kOptions2, OPT2_ASCII},
    {'k', Effect::kToggle, Word::kOptions2, OPT2_COLOR},
    {'p', Effect::kToggle, Word::kOptions, OPT_PAUSE},
    {'q', Effect::kToggle, Word::kOptions2, OPT2_BY_EXT},
    {'r', Effect::kToggle, Word::kOptions, OPT_REVERSE},
    {'u', Effect::kToggle, Word::kOptions, OPT_UPPERCASE},
    {'x', Effect::kToggle, Word::kOptions, OPT_EXEC_ONLY},
    {'z', Effect::kToggle, Word::kOptions, OPT_SPARE},
};

// Clears the mask's bits and then sets the value's, leaving the rest alone: word 0x0F, mask 0x0C
// and value 0x04 give 0x07. The value may lie outside the mask, which the tree and files-only
// cases use to clear one bit and set another.
uint16_t with_field(uint16_t word, uint16_t mask, uint16_t value) {
  return static_cast<uint16_t>((word & ~mask) | value);
}

void apply(const OptionLetter& option, uint16_t& options, uint16_t& options2) {
  uint16_t& word = option.word == Word::kOptions ? options : options2;
  switch (option.effect) {
    case Effect::kToggle:
      // Flips whatever the settings gave, so a letter can also switch a default off, and "-pp"
      // changes nothing.
      word ^= option.bits;
      break;
    case Effect::kSet:
      word |= option.bits;
      break;
    case Effect::kColumns:
      word = with_field(word, OPT_COLUMNS_MASK, option.bits);
      break;
    case Effect::kSort:
      word = with_field(word, OPT_SORT_MASK, option.bits);
      // This flag is in the other word whichever word the row names. Order counts: "-qn" ends
      // without extension groups, while "-nq" flips the flag after it was cleared and so turns
      // them on.
      options2 = with_field(options2, OPT2_BY_EXT, 0);
      break;
    case Effect::kTree:
      // The tree and files-only bits exclude each other here and the later letter wins: "-df"
      // leaves files only, "-fd" the tree.
      word = with_field(word, OPT_FILES_ONLY, option.bits);
      break;
    case Effect::kFilesOnly:
      word = with_field(word, OPT_TREE, option.bits);
      break;
  }
}

}  // namespace

void apply_option_letters(std::string_view letters, uint16_t& options, uint16_t& options2) {
  for (const char letter : letters) {
    for (const OptionLetter& option : kOptionLetters) {
      if (option.letter == letter) apply(option, options, options2);
    }
    // Any other letter is not an option: ignored without a message.
  }
}

std::string exclusion_extension(std::string_view text) {
  const size_t cut = text.find_last_of("\\/:");
  const std::string_view final_part = cut == std::string_view::npos ? text : text.substr(cut + 1);
  // Without this test the search for a dot below would find one and return "." for both.
  if (final_part == "." || final_part == "..") return "";
  const size_t dot = final_part.rfind('.');
  if (dot == std::string_view::npos) return "";
  // The last dot counts, so "c:\src\a.tar.html" gives ".html", cut to ".htm".
  return cut_width(final_part.substr(dot), 4);
}

ParseResult parse_arguments(Lister& lister, const std::vector<std::string>& args, size_t first) {
  for (size_t i = first; i < args.size(); ++i) {
    std::string_view arg = args[i];
    while (!arg.empty() && arg.front() == ' ') arg.remove_prefix(1);
    // An empty or all-blank argument has no first character to read; it gets a zero and is handled
    // as a file spec.
    const char kind = arg.empty() ? '\0' : arg.front();
    switch (kind) {
      case '!':
        lister.exclusion_table.push_back(exclusion_extension(arg.substr(1)));
        break;
      case '-':
      case '/':
        apply_option_letters(arg.substr(1), lister.options, lister.options2);
        break;
      case '[':
      case ']': {
        std::string& target = kind == '[' ? lister.batch_prefix : lister.batch_suffix;
        if (arg.size() > 1) {
          target = std::string(arg.substr(1));
        } else if (i + 1 < args.size()) {
          // Stepping the index here keeps the argument from being parsed again: after "[" alone,
          // "-x" becomes the prefix and is not read as an option. Its leading blanks are kept too.
          target = args[++i];  // the next argument whole, whatever it starts with
        } else {
          target.clear();  // nothing follows: the string is empty
        }
        break;
      }
      default: {
        FileSpec spec;
        spec.path = std::string(arg);
        // What earlier arguments set stays in the lister on failure. The spec is reported from the
        // argument, since the path may have been changed by normalising.
        if (!normalize_spec(spec.path)) return ParseResult{1, std::string(arg)};
        split_spec(spec);
        lister.spec_table.push_back(std::move(spec));
        break;
      }
    }
  }
  return ParseResult{};
}

}  // namespace tarn
