// The tree view's output: the header, one line per directory in depth-first
// order and the footer, in colour through the composer or as plain text.
#include "tarn/tree.h"

#include <algorithm>

#include "tarn/compose.h"
#include "tarn/entry_format.h"
#include "tarn/figures.h"
#include "tarn/file_table.h"
#include "tarn/header_footer.h"
#include "tarn/paging.h"
#include "tarn/plain_output.h"
#include "tarn/read_progress.h"
#include "tarn/whole_names.h"

#include "tarn/ascii_case.h"

namespace tarn {
namespace {

constexpr size_t kPlainWidth = 79;
constexpr int kDeepestColouredLevel = 12;
// The name field: indent and name in columns 0-22, the figures from 23.
constexpr int kNameFieldEnd = 22;
// The 8.3 name's own field, blank-padded.
constexpr size_t kShortNameWidth = 12;
// Below level 14 the indent leaves less room than this; a cut name keeps
// this much (the figures move right there, as the indent already moves them).
constexpr size_t kLeastCutName = 8;

// The name as the tree shows it: a name that fits 8.3 as the 8.3 form; a
// longer one whole when it ends before the figures with a blank between,
// else cut to that room with "~" last.
std::string tree_name(const std::string& shown, int depth) {
  if (!cut_loses_name(shown)) return short_name(shown);
  const size_t room =
      std::max(static_cast<size_t>(std::max(kNameFieldEnd - depth, 0)), kLeastCutName);
  return fit_with_tilde(shown, room);
}

std::string dir_part(const std::string& search_path) {
  return search_path.substr(0, search_path.find_last_of('\\') + 1);
}

uint8_t level_color(const Lister& lister, int depth) {
  return settings::tree_color(lister.settings, std::min(depth, kDeepestColouredLevel));
}

std::string figure(uint64_t value) {
  return pad_left(group_digits(value), 10);
}

void count_line(Lister& lister) {
  if (lister.opt(settings::OPT_PAUSE)) pause_line(lister);
}

void put(Lister& lister, const std::string& utf8, int attr) {
  compose_line(lister, composer_text(utf8), attr, COMPOSE_PUT);
}
void end(Lister& lister, const std::string& utf8, int attr) {
  compose_line(lister, composer_text(utf8), attr, COMPOSE_END);
}
void put_bar(Lister& lister, const std::string& before, const std::string& after) {
  std::string text = before;
  text.push_back(static_cast<char>(lister.frame.bar));
  text += after;
  compose_line(lister, text, lister.settings.frame_color, COMPOSE_PUT);
}
std::string plain_bar(const Lister& lister) {
  return cp437_text_utf8(std::string(1, static_cast<char>(lister.frame.bar)));
}

// The double rule with joints at the given columns.
std::string rule_with(const Lister& lister, std::initializer_list<std::pair<int, uint8_t>> joints) {
  std::string rule = lister.row_templates[5];
  for (const auto& [col, ch] : joints) rule[static_cast<size_t>(col)] = static_cast<char>(ch);
  return rule;
}

// One heading row of the colour header: the texts in normal_color with a bar
// in frame_color between each two, the last text ending the row.
void compose_heading_row(Lister& lister, std::initializer_list<std::string> texts) {
  size_t left = texts.size();
  for (const std::string& text : texts) {
    if (--left == 0) {
      end(lister, text, lister.settings.normal_color);
    } else {
      put(lister, text, lister.settings.normal_color);
      put_bar(lister, "", "");
    }
  }
}

void print_tree_header(Lister& lister, const Tree& tree) {
  const settings::SettingsBlock& s = lister.settings;
  const FrameChars& f = lister.frame;
  const std::string path = shown_name(lister, dir_part(tree.search_path));
  const std::string first_rule = rule_with(lister, {{21, f.top_joint}, {48, f.top_joint}});
  const std::string last_rule = rule_with(
      lister,
      {{21, f.bottom_joint}, {34, f.cross_joint}, {48, f.bottom_joint}, {63, f.cross_joint}});
  const std::string& single_rule = lister.row_templates[7];
  if (lister.opt2(settings::OPT2_COLOR)) {
    compose_line(lister, "", 0, COMPOSE_END);
    put(lister, "Directory of ", s.normal_color);
    if (text_width(path) > 38) {
      end(lister, path, s.emphasis_color);
    } else {
      put(lister, pad_right(path, 38), s.emphasis_color);
    }
    put(lister, "Volume label is ", s.normal_color);
    end(lister, label_text(lister.listing.disk), s.emphasis_color);
    compose_line(lister, first_rule, s.frame_color, COMPOSE_END);
    compose_heading_row(
        lister, {std::string(21, ' '), "    size of requested     ", "    total size,  including"});
    compose_heading_row(lister, {"Subdirectory names   ", "        directory         ",
                                 "     lower subdirectories"});
    compose_line(lister, single_rule, s.frame_color, COMPOSE_END);
    compose_heading_row(lister, {std::string(21, ' '), "  in bytes  ", "  disk space ",
                                 "   in bytes   ", "  disk space"});
    compose_line(lister, last_rule, s.frame_color, COMPOSE_END);
    return;
  }
  const std::string bar = plain_bar(lister);
  write_plain(lister, "Directory of " + pad_right(path, 38));
  if (text_width(path) > 38) {
    write_plain(lister, "\n");
    count_line(lister);
  }
  write_plain(lister, "Volume label is " + label_text(lister.listing.disk) + "\n");
  const auto counted = [&](const std::string& line) {
    write_plain(lister, line + "\n");
    count_line(lister);
  };
  counted(cp437_text_utf8(first_rule.substr(0, kPlainWidth)));
  counted("                     " + bar + "    size of requested     " + bar +
          "    total size,  including");
  counted("Subdirectory name    " + bar + "        directory         " + bar +
          "     lower subdirectories");
  counted(cp437_text_utf8(single_rule.substr(0, kPlainWidth)));
  counted("                     " + bar + "  in bytes  " + bar + "  disk space " + bar +
          "    in bytes  " + bar + "  disk space");
  counted(cp437_text_utf8(last_rule.substr(0, kPlainWidth)));
}

void print_tree_line(Lister& lister, const Tree& tree, size_t index) {
  const TreeNode& node = tree.nodes[index];
  std::string name = tree_name(shown_name(lister, tree.name(index)), static_cast<int>(node.depth));
  if (!lister.opt(settings::OPT_UPPERCASE)) {
    lower_ascii(name);
  } else if (node.depth > 0) {
    // DOS found every name in upper case; the top node already is ("<root>"
    // stays as it is).
    upper_ascii(name);
  }
  const int n = static_cast<int>(node.depth);
  const std::string name_text =
      std::string(static_cast<size_t>(n), '_') + pad_right(name, kShortNameWidth);
  if (lister.opt2(settings::OPT2_COLOR)) {
    const uint8_t c = level_color(lister, n);
    const int width = static_cast<int>(text_width(name_text));
    put(lister, name_text, c);
    if (node.has_children) {
      compose_line(lister, "", 23 - width, COMPOSE_SKIP);
      put(lister, figure(node.own_bytes), c);
      put_bar(lister, " ", "  ");
      put(lister, figure(node.own_space) + "    " + figure(node.total_bytes), c);
      put_bar(lister, "  ", " ");
      std::string last = " ";
      last += figure(node.total_space);
      end(lister, last, c);
    } else {
      compose_line(lister, "", 34 - width, COMPOSE_SKIP);
      put_bar(lister, "", "");
      compose_line(lister, "", 16, COMPOSE_SKIP);
      put(lister, figure(node.own_bytes), c);
      put_bar(lister, "  ", "  ");
      end(lister, figure(node.own_space), c);
    }
    return;
  }
  // Blanks up to column 23, where the figures start; none when the name
  // text reaches it (level 12 and deeper push the figures right).
  const int name_width = static_cast<int>(text_width(name_text));
  const std::string filler(static_cast<size_t>(std::max(kNameFieldEnd + 1 - name_width, 0)), ' ');
  const std::string bar = plain_bar(lister);
  if (node.has_children) {
    write_plain(lister, name_text + filler + figure(node.own_bytes) + " " + bar + "  " +
                            figure(node.own_space) + "     " + figure(node.total_bytes) + " " +
                            bar + "  " + figure(node.total_space) + "\n");
  } else {
    write_plain(lister, name_text + filler + "           " + bar + "                 " +
                            figure(node.own_bytes) + " " + bar + "  " + figure(node.own_space) +
                            "\n");
  }
  count_line(lister);
}

void print_tree_lines(Lister& lister, const Tree& tree, size_t first, size_t last) {
  const bool one_column = (lister.options & settings::OPT_COLUMNS_MASK) == 0;
  for (size_t i = first; i <= last; ++i) {
    const TreeNode& node = tree.nodes[i];
    if (!(one_column && node.depth >= 2)) print_tree_line(lister, tree, i);
    if (node.has_children) print_tree_lines(lister, tree, node.first_child, node.last_child);
  }
}

void print_tree_footer(Lister& lister) {
  const FrameChars& f = lister.frame;
  const std::string rule = rule_with(lister, {{34, f.bottom_joint}, {63, f.bottom_joint}});
  const DiskInfo& disk = lister.listing.disk;
  if (lister.opt2(settings::OPT2_COLOR)) {
    compose_line(lister, rule, lister.settings.frame_color, COMPOSE_END);
    compose_disk_row(lister);
    compose_empty_row(lister);
    return;
  }
  write_plain(lister, cp437_text_utf8(rule.substr(0, kPlainWidth)) + "\n" + "Disk capacity = " +
                          group_digits(disk.disk_capacity) + " bytes         " +
                          "Available disk space = " + group_digits(disk.disk_free) + " bytes\n");
}

}  // namespace

void draw_tree(Lister& lister, size_t first, size_t last) {
  for (size_t slot = first; slot <= last; ++slot) {
    Tree tree;
    {
      ReadProgress progress(lister);
      tree = read_tree(lister, lister.spec_table[slot], &progress);
    }  // the progress line is gone before the header
    print_tree_header(lister, tree);
    print_tree_lines(lister, tree, 0, 0);
    print_tree_footer(lister);
  }
}

}  // namespace tarn
