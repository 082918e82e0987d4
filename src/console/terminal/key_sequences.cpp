#include "console/terminal/key_sequences.h"

#include <curses.h>

#include <cstring>

#include "console/terminal/key_translation.h"

namespace stip {
namespace {

// The 7-bit form of a sequence: ESC [ for the 8-bit CSI, ESC O for SS3.
std::string SevenBit(std::string_view bytes) {
  if (bytes.empty()) return {};
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == 0x9B) return "\033[" + std::string(bytes.substr(1));
  if (first == 0x8F) return "\033O" + std::string(bytes.substr(1));
  return std::string(bytes);
}

// The key capabilities that stand for a PC key, and their curses codes.
struct NamedKey {
  const char* name;
  int code;
};
constexpr NamedKey kNamedKeys[] = {
    {"kcuu1", KEY_UP},      {"kcud1", KEY_DOWN}, {"kcub1", KEY_LEFT}, {"kcuf1", KEY_RIGHT},
    {"khome", KEY_HOME},    {"kend", KEY_END},   {"ka1", KEY_A1},     {"ka3", KEY_A3},
    {"kb2", KEY_B2},        {"kc1", KEY_C1},     {"kc3", KEY_C3},     {"kpp", KEY_PPAGE},
    {"knp", KEY_NPAGE},     {"kich1", KEY_IC},   {"kdch1", KEY_DC},   {"kent", KEY_ENTER},
    {"kbs", KEY_BACKSPACE}, {"kf1", KEY_F(1)},   {"kf2", KEY_F(2)},   {"kf3", KEY_F(3)},
    {"kf4", KEY_F(4)},      {"kf5", KEY_F(5)},   {"kf6", KEY_F(6)},   {"kf7", KEY_F(7)},
    {"kf8", KEY_F(8)},      {"kf9", KEY_F(9)},   {"kf10", KEY_F(10)}, {"kf11", KEY_F(11)},
    {"kf12", KEY_F(12)},
};

int CodeOfCapability(const std::string& name) {
  for (const NamedKey& key : kNamedKeys) {
    if (name == key.name) return key.code;
  }
  return OtherKeyCode();
}

// The sequences of the common terminals, for a TERM whose description lacks them (tmux and
// xterm send ESC [1~ for Home whatever TERM says; a terminal that ignores the keypad mode
// sends ESC [A for Up where the description has only ESC O A).
struct Sequence {
  const char* text;
  int code;
};
constexpr Sequence kCommonSequences[] = {
    {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},
    {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},      {"\033OB", KEY_DOWN},
    {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},    {"\033[1~", KEY_HOME},
    {"\033[4~", KEY_END},    {"\033[H", KEY_HOME},    {"\033[F", KEY_END},
    {"\033OH", KEY_HOME},    {"\033OF", KEY_END},     {"\033[7~", KEY_HOME},
    {"\033[8~", KEY_END},    {"\033[2~", KEY_IC},     {"\033[3~", KEY_DC},
    {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},  {"\033OP", KEY_F(1)},
    {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},    {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
    {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},
    {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},  {"\033[20~", KEY_F(9)},
    {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
};

}  // namespace

int OtherKeyCode() { return KEY_MAX + 1; }

void KeySequences::Bind(std::string_view bytes, int code) {
  std::string seven = SevenBit(bytes);
  if (seven.size() < 2 || seven[0] != '\033') return;
  codes_[std::move(seven)] = code;
}

void KeySequences::BindIfFree(std::string_view bytes, int code) {
  if (codes_.count(SevenBit(bytes)) == 0) Bind(bytes, code);
}

KeySequences::Match KeySequences::Find(const std::string& bytes) const {
  Match match;
  auto it = codes_.lower_bound(bytes);
  if (it != codes_.end() && it->first == bytes) {
    match.code = it->second;
    ++it;
  }
  // Every sequence that begins with `bytes` sorts right behind it.
  match.longer = it != codes_.end() && it->first.size() > bytes.size() &&
                 it->first.compare(0, bytes.size(), bytes) == 0;
  return match;
}

KeySequences TerminalKeySequences(const std::vector<std::string>& key_names,
                                  const std::function<const char*(const char*)>& capability) {
  KeySequences sequences;
  for (const std::string& name : key_names) {
    if (name == "kmous") continue;
    const char* text = capability(name.c_str());
    if (text != nullptr && *text != '\0') sequences.Bind(text, CodeOfCapability(name));
  }
  for (const Sequence& s : kCommonSequences) sequences.BindIfFree(s.text, s.code);
  // The keypad in application mode: each ESC O sequence to a code of its own, in place of
  // whatever the description makes of it (xterm's names ESC O w the keypad's upper left,
  // which would read as Home): the application keypad's keys are the ones their caps show.
  for (const char final : kKeypadFinals) {
    const char text[] = {'\033', 'O', final, '\0'};
    sequences.Bind(text, KeypadCode(final));
  }
  return sequences;
}

}  // namespace stip
