#include "tarn/options.h"

#include "settings/block.h"
#include "tarn/entry_format.h"

namespace tarn {

using namespace settings;  // the OPT_ and OPT2_ names

namespace {

void set_sort(uint16_t key, uint16_t& options, uint16_t& options2) {
  options = static_cast<uint16_t>((options & ~OPT_SORT_MASK) | key);
  options2 = static_cast<uint16_t>(options2 & ~OPT2_BY_EXT);
}

void set_columns(uint16_t layout, uint16_t& options) {
  options = static_cast<uint16_t>((options & ~OPT_COLUMNS_MASK) | layout);
}

}  // namespace

void apply_option_letters(std::string_view letters, uint16_t& options, uint16_t& options2) {
  for (const char letter : letters) {
    switch (letter) {
      case '1':
      case 'l':
        set_columns(OPT_COLUMNS_1, options);
        break;
      case '2':
        set_columns(OPT_COLUMNS_2, options);
        break;
      case '4':
        set_columns(OPT_COLUMNS_4, options);
        break;
      case '6':
        set_columns(OPT_COLUMNS_6, options);
        break;
      case '3':
        options2 ^= OPT2_LINES_RETURN;
        break;
      case '5':
        options2 ^= OPT2_LINES_STAY;
        break;
      case '?':
        options |= OPT_HELP;
        break;
      case 'v':
        options |= OPT_INFO;
        break;
      case 'a':
        options ^= OPT_ALL_FILES;
        break;
      case 'b':
        options2 ^= OPT2_BATCH;
        break;
      case 'c':
        options ^= OPT_CLEAR_SCREEN;
        break;
      case 'd':
        options = static_cast<uint16_t>((options & ~OPT_FILES_ONLY) | OPT_TREE);
        break;
      case 'f':
        options = static_cast<uint16_t>((options & ~OPT_TREE) | OPT_FILES_ONLY);
        break;
      case 'e':
        set_sort(OPT_SORT_EXT, options, options2);
        break;
      case 'n':
        set_sort(OPT_SORT_NAME, options, options2);
        break;
      case 's':
        set_sort(OPT_SORT_SIZE, options, options2);
        break;
      case 't':
        set_sort(OPT_SORT_DATE, options, options2);
        break;
      case 'g':
        options ^= OPT_DIRS_FIRST;
        break;
      case 'h':
        options2 ^= OPT2_HORIZONTAL;
        break;
      case 'j':
        options2 ^= OPT2_ASCII;
        break;
      case 'k':
        options2 ^= OPT2_COLOR;
        break;
      case 'p':
        options ^= OPT_PAUSE;
        break;
      case 'q':
        options2 ^= OPT2_BY_EXT;
        break;
      case 'r':
        options ^= OPT_REVERSE;
        break;
      case 'u':
        options ^= OPT_UPPERCASE;
        break;
      case 'x':
        options ^= OPT_EXEC_ONLY;
        break;
      case 'z':
        options ^= OPT_SPARE;
        break;
      default:
        break;  // not an option letter: ignored without a message
    }
  }
}

std::string exclusion_extension(std::string_view text) {
  const size_t cut = text.find_last_of("\\/:");
  const std::string_view final_part = cut == std::string_view::npos ? text : text.substr(cut + 1);
  if (final_part == "." || final_part == "..") return "";
  const size_t dot = final_part.rfind('.');
  if (dot == std::string_view::npos) return "";
  return cut_width(final_part.substr(dot), 4);
}

ParseResult parse_arguments(Lister& lister, const std::vector<std::string>& args, size_t first) {
  for (size_t i = first; i < args.size(); ++i) {
    std::string_view arg = args[i];
    while (!arg.empty() && arg.front() == ' ') arg.remove_prefix(1);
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
          target = args[++i];  // the next argument whole, whatever it starts with
        } else {
          target.clear();  // nothing follows: the string is empty
        }
        break;
      }
      default: {
        FileSpec spec;
        spec.path = std::string(arg);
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
