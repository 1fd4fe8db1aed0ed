#pragma once
// One new message as a check listed it, for whatever shows new mail beside
// the new-mail window's list: its sender and subject as a person reads them.

#include <string>

namespace mivo {

struct NewMessage {
    int account = 0;
    std::string sender;   // decoded, on one line; "No From" for none
    std::string subject;  // decoded, on one line; "No Subject" for none
    bool urgent = false;  // an urgent rule matched it
    // Rules are in use and it matched none: the list says only
    // "Email diddn't match any rule." for it, and sender and subject are empty.
    bool matchedNoRule = false;
};

}  // namespace mivo
