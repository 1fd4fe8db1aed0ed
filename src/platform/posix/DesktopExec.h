#pragma once
// A desktop entry's Exec command as the words to start, for a start without
// a file or address: the quoting undone and every field code (%u, %F, %i...)
// left out, a word that was only field codes dropped whole.

#include <string>
#include <string_view>
#include <vector>

namespace mivo {

// `exec` as it stands in the file, before the string value's escapes are
// undone. Empty when it holds no program (or an unclosed quote).
std::vector<std::string> desktopExecWords(std::string_view exec);

}  // namespace mivo
