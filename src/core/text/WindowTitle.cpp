/*
 * A title shows one line, so the caption goes through singleLine.
 */
#include "text/WindowTitle.h"

#include "text/SingleLine.h"

namespace mivo {

std::string windowTitleText(std::string_view caption) {
    return singleLine(caption);
}

}  // namespace mivo
