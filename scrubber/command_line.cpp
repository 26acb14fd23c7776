#include "scrubber/command_line.h"

#include "dos/drives.h"
#include "dos/environment.h"
#include "screen/screen_text.h"
#include "scrubber/choice.h"

namespace scrubber {
namespace {

constexpr size_t kMaxArgument = 90;

// The argument upper-cased (ASCII letters) and cut to its first characters,
// counted as the screen counts them.
std::string upper_cut(const std::string& arg) {
  std::string out(screen::first_characters(arg, kMaxArgument));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

void apply_switch(char letter, RunSettings& settings) {
  switch (letter) {
    case 'P':
      settings.ask_permission = true;
      break;
    case 'R':
      settings.delete_read_only = true;
      break;
    case 'N':
      settings.skip_confirmation = true;
      break;
    case 'Z':
      settings.keep_zero_byte = true;
      break;
    case 'B':
      settings.keep_bak = true;
      break;
    default:
      break;  // other switches are accepted and do nothing
  }
}

}  // namespace

CommandLineResult parse_command_line(const std::vector<std::string>& args,
                                     const HostRootCheck& is_implicit_host_root,
                                     RunSettings& settings) {
  for (const std::string& raw : args) {
    const std::string arg = upper_cut(raw);
    // Lengths count characters, as typed: "ä:" is two, "äöü" three.
    const size_t characters = screen_text(arg).size();
    if (arg.size() == 2 && arg[0] == '/') {
      apply_switch(arg[1], settings);
    } else if (characters == 2 && arg.back() == ':') {
      if (arg[0] < 'A' || arg[0] > 'Z') return {CommandLineError::kBadDrive, arg};
      // Cleaning the whole host system needs the user's own mapping, as rm
      // needs more than a plain "/" before it removes everything.
      if (is_implicit_host_root && is_implicit_host_root(arg[0])) {
        return {CommandLineError::kHostRoot, arg};
      }
      settings.drive_list.push_back(arg);
    } else {
      if (characters >= 4) return {CommandLineError::kBadExtension, arg};
      settings.extension_list.push_back(arg);
    }
  }
  if (settings.drive_list.empty()) return {CommandLineError::kNoDrive, ""};
  if (!settings.keep_bak) settings.extension_list.push_back("BAK");
  if (settings.extension_list.empty()) return {CommandLineError::kNoExtension, ""};
  return {};
}

bool drive_is_implicit_host_root(char letter) {
  const dos::DriveMapping* mapping = dos::drive_mapping(letter - 'A');
  if (mapping == nullptr || !mapping->host_root.empty()) return false;
  const std::string dosdrives = dos::get_environment("DOSDRIVES").value_or(std::string());
  for (const dos::DriveMapping& given : dos::parse_drive_map(dosdrives)) {
    if (given.letter == letter) return false;
  }
  return true;
}

}  // namespace scrubber
