#pragma once
// Text shown where there is room for one line only: each run of CR and LF
// characters becomes one blank, so no text can start a line of its own.

#include <string>
#include <string_view>

namespace mivo {

std::string singleLine(std::string_view text);

}  // namespace mivo
