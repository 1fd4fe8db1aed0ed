#pragma once
// What the TLS layer of the socket port asks of a TLS library: a context made
// once, and per connection the handshake, reads, writes and what the server
// showed. OpenSSL's side lives in the TLS module (TlsModule.h), which the
// program loads at its first TLS connection only.

#include <memory>
#include <string>

#include "ports/SocketPort.h"

namespace mivo {

class TlsConnection {
public:
    enum class Handshake { Done, WantsRead, WantsWrite, Failed };

    struct Received {
        // As SocketPort::receive: the count, 0 at the end, WouldBlock.
        SocketResult<int> result;
        // A broken record: the connection ends with `result.error`.
        bool broken = false;
        // The read asked the plain socket for bytes.
        bool askedSocket = false;
        // Decrypted text waits that the socket will not announce again.
        bool morePending = false;
    };

    virtual ~TlsConnection() = default;

    // One step of the handshake; on Failed, `failure` says why, without the
    // host ("certificate verify failed (...)").
    virtual Handshake handshake(std::string& failure) = 0;
    // As SocketPort::send, for plain text.
    virtual SocketResult<int> write(const char* data, int length) = 0;
    virtual Received read(char* buffer, int capacity) = 0;
    // Sends the close_notify alert if the socket takes it at once.
    virtual void shutdown() = 0;
    // The SHA-256 fingerprint of the certificate the server showed, also
    // when it failed the check; empty when none was shown.
    virtual std::string peerFingerprint() const = 0;
    // The protocol version and the cipher, e.g. "TLSv1.3 with TLS_AES_256_GCM_SHA384".
    virtual std::string protocolAndCipher() const = 0;
};

class TlsEngine {
public:
    virtual ~TlsEngine() = default;
    // Why no connection can be made; empty when they can.
    virtual const std::string& problem() const = 0;
    // A client connection over `socket` of `plain`, checked as `settings`
    // asks; nullptr on failure.
    virtual std::unique_ptr<TlsConnection> newConnection(SocketPort& plain, SocketHandle socket,
                                                         const TlsSettings& settings) = 0;
};

}  // namespace mivo
