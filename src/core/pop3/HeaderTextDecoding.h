#pragma once
// The decoder the front end gave the program for the header text it shows.
// Until it is given one, text is shown as the server sent it.

#include <string>
#include <string_view>

#include "ports/HeaderTextDecoder.h"

namespace mivo {

class HeaderTextDecoding final : public HeaderTextDecoder {
public:
    void use(HeaderTextDecoder& decoder) { m_decoder = &decoder; }
    std::string decode(std::string_view raw) override;

private:
    HeaderTextDecoder* m_decoder = nullptr;
};

}  // namespace mivo
