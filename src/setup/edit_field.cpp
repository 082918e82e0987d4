#include "setup/edit_field.h"

#include <algorithm>

#include "console/key_wait.h"

namespace stip {
namespace {

// The text being edited and the position (from 1) where the next typed character goes.
struct Field {
  std::string text;
  int width = 0;
  int insertion_point = 1;
  bool removed = false;  // the last key took a character out

  int length() const { return static_cast<int>(text.size()); }

  // Overwrites the character at the insertion point or appends after the last one; a full
  // field ignores the key.
  void Type(char ch) {
    if (insertion_point > width) return;
    if (insertion_point <= length()) {
      text[insertion_point - 1] = ch;
    } else {
      text += ch;
    }
    ++insertion_point;
  }

  // One key of the edit loop; Enter and Escape are handled by the loop itself.
  void Handle(const Key& key) {
    removed = false;
    if (key == keys::Left) {
      if (insertion_point > 1) --insertion_point;
    } else if (key == keys::Backspace) {
      if (!text.empty() && insertion_point > 1) {
        text.erase(insertion_point - 2, 1);
        --insertion_point;
        removed = true;
      }
    } else if (key == keys::Right) {
      if (insertion_point <= length()) {
        ++insertion_point;
      } else {
        Type(' ');  // Right past the end stretches the text with a blank
      }
    } else if (key == keys::Home) {
      insertion_point = 1;
    } else if (key == keys::End) {
      insertion_point = std::min(length(), width) + 1;
    } else if (key == keys::Del) {
      if (insertion_point <= length()) {
        text.erase(insertion_point - 1, 1);
        removed = true;
      }
    } else if (key == keys::Ins) {
      if (insertion_point == 1 || insertion_point <= length()) {
        text.insert(text.begin() + (insertion_point - 1), ' ');
        if (length() > width) text.pop_back();
      }
    } else if (key.is_char() && key.code() >= 32) {
      Type(static_cast<char>(key.code()));
    }
    // Any other key (Tab, control characters, other extended keys) is ignored.
  }
};

}  // namespace

EditOutcome EditField(Console& console, std::string& text, int width, const std::string& initial) {
  width = std::max(width, 1);
  const ScreenPos origin = console.CursorPosition();
  Field field;
  field.width = width;
  field.text = initial.substr(0, static_cast<std::size_t>(width));
  DiscardTypedKeys(console);
  field.insertion_point = std::min(field.length() + 1, width + 1);
  console.MoveCursor(origin.row, origin.col);
  console.WriteText(std::string(static_cast<std::size_t>(width), ' '));

  // A full initial text is replaced as a whole when the first key types a character.
  bool replace_on_first_key = field.length() == width;
  bool replaced = false;
  Key key;
  for (;;) {
    if (key == keys::Enter) break;
    if (key == keys::Escape) {
      console.MoveCursor(origin.row, origin.col);  // hides the text cursor again
      return EditOutcome::Abandoned;
    }
    if (field.removed) {
      console.MoveCursor(origin.row, origin.col + field.length());
      console.WriteText(" ");
    }
    console.MoveCursor(origin.row, origin.col);
    if (replaced) console.WriteText(std::string(static_cast<std::size_t>(width), ' '));
    console.MoveCursor(origin.row, origin.col);
    console.WriteText(field.text);
    // A full field shows the cursor one cell right of it; keep that inside the screen.
    console.MoveCursor(origin.row, std::min(origin.col + field.insertion_point - 1, kScreenCols));
    console.ShowCursor();

    key = console.WaitKey();
    replaced = false;
    if (replace_on_first_key) {
      replace_on_first_key = false;
      if (key.is_char() && key.code() >= 32) {
        field.text.clear();
        field.insertion_point = 1;
        replaced = true;
      }
    }
    field.Handle(key);
  }

  field.text.resize(static_cast<std::size_t>(width), ' ');
  console.MoveCursor(origin.row, origin.col);
  text = field.text;
  return EditOutcome::Accepted;
}

}  // namespace stip
