#pragma once
// Text from a server made safe for a terminal: every control character but
// tab is written as an escape (\r, \n, or \xHH), and a backslash as \\, so a
// server cannot drive the user's terminal and the escaping can be undone.
// The C1 controls (U+0080 to U+009F, which a decoded header can hold and
// some terminals obey) are written as the \xHH escapes of their two UTF-8
// bytes.

#include <string>
#include <string_view>

namespace mivo {

std::string terminalSafe(std::string_view text);

}  // namespace mivo
