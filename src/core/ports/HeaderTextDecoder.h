#pragma once
// Turns a header's text as a server sent it into the text a person reads:
// encoded words decoded, 8-bit bytes taken in the charset they most likely
// are, all of it as UTF-8.

#include <string>
#include <string_view>

namespace mivo {

class HeaderTextDecoder {
public:
    virtual ~HeaderTextDecoder() = default;
    // Never fails: what cannot be decoded is given back as it came.
    virtual std::string decode(std::string_view raw) = 0;
};

}  // namespace mivo
