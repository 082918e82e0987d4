// The byte sequences of a terminal's keys, each bound to a curses key code: the keys of the
// terminal's description, the common terminals' sequences where it lacks them, and the
// keypad in application mode. The key reader matches what follows an Escape against them.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stip {

class KeySequences {
 public:
  // Binds `bytes` to `code`, in place of any binding it had. A sequence that begins with an
  // 8-bit control introducer (0x9B, 0x8F) is bound as its 7-bit form (ESC [, ESC O); one
  // that does not begin with ESC, or is ESC alone, is left out (the reader reads those as
  // characters).
  void Bind(std::string_view bytes, int code);
  // As Bind, where `bytes` has no binding yet.
  void BindIfFree(std::string_view bytes, int code);

  struct Match {
    std::optional<int> code;  // bound to exactly these bytes
    bool longer = false;      // a longer bound sequence begins with them
  };
  // What the bytes read so far match.
  Match Find(const std::string& bytes) const;

 private:
  std::map<std::string, int> codes_;
};

// The key code bound to a key of the description's own that has no PC key: read as one
// unknown key.
int OtherKeyCode();

// The sequences for a terminal whose description gives `capability(name)` for a string
// capability (nullptr where it has none): every key capability among `key_names` (the
// mouse report's prefix excepted: the reader reads reports itself), then the common
// sequences it lacks, then the keypad's ESC O sequences bound to their keypad codes.
KeySequences TerminalKeySequences(const std::vector<std::string>& key_names,
                                  const std::function<const char*(const char*)>& capability);

}  // namespace stip
