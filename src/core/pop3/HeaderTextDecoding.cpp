#include "pop3/HeaderTextDecoding.h"

namespace mivo {

// Passes the text to the given decoder, or returns it unchanged until one is given.
std::string HeaderTextDecoding::decode(std::string_view raw) {
    return m_decoder != nullptr ? m_decoder->decode(raw) : std::string(raw);
}

}  // namespace mivo
