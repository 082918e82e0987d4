// Text from outside the program (an argument, an environment variable) as it may safely be
// shown in a message on a terminal.
#pragma once
#include <string>
#include <string_view>

namespace stip {

// `text` with every byte that could steer the terminal replaced by '?': C0 controls, DEL and
// C1 controls (U+0080-U+009F), and each byte that is not part of valid UTF-8. Valid UTF-8
// characters outside those ranges are kept as they are.
std::string SafeToShow(std::string_view text);

}  // namespace stip
