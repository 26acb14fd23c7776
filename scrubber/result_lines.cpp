#include "scrubber/result_lines.h"

#include <cerrno>
#include <cstring>

#include "dos/host_dir.h"  // ESTALE where the C runtime has none
#include "screen/console.h"
#include "scrubber/screens.h"

namespace scrubber {
namespace {

constexpr size_t kNameField = 12;
constexpr int kListRows = 11;

// " " + name + suffix, the name cut so that the line fits the window; the
// suffix is cut only when even an empty name leaves no room for it.
std::string fitted(std::string_view name, std::string_view suffix) {
  const size_t width = static_cast<size_t>(kListLineWidth);
  std::string line = " ";
  const size_t room = width > 1 + suffix.size() ? width - 1 - suffix.size() : 0;
  line += name.substr(0, room);
  line += suffix;
  return line.substr(0, width);
}

}  // namespace

std::string deleted_line(std::string_view shown_name) {
  std::string name(shown_name);
  if (name.size() < kNameField) name.append(kNameField - name.size(), ' ');
  return fitted(name, " deleted");
}

std::string read_only_line(std::string_view shown_name) {
  return fitted(shown_name, " Read Only - Not Deleted");
}

std::string failed_line(std::string_view shown_name, int error) {
  return fitted(shown_name, " Not Deleted - " + short_reason(error));
}

std::string short_reason(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
      return "no permission";
    case EROFS:
      return "read-only disk";
    case EBUSY:
    case ETXTBSY:
      return "in use";
    case ENOENT:
      return "gone";
    case EISDIR:
      return "a directory";
    case ELOOP:
    case ENOTDIR:
    case ESTALE:
      return "replaced";
    default:
      return std::strerror(error);
  }
}

void write_result_line(Scrubber& state, std::string_view line) {
  screen::con_text_background(kCyan);
  screen::con_text_color(kBlack);
  screen::con_window(21, 9, 59, 19);
  if (state.list_row < kListRows) ++state.list_row;
  screen::con_goto(2, state.list_row);
  screen::con_write(line);
  // A line that fills the row has wrapped already, which was its line feed.
  if (screen::con_where_x() != 1) screen::con_write("\n");
}

}  // namespace scrubber
