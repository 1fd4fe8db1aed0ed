#pragma once
// One TLS client connection with OpenSSL, over a socket of the plain port,
// and the engine that makes them from the program's one TlsContext.

#include <memory>
#include <string>

#include "tls/TlsEngine.h"
#include "tls/openssl/TlsContext.h"

namespace mivo {

class OpenSslConnection : public TlsConnection {
public:
    explicit OpenSslConnection(SslPointer ssl) : m_ssl(std::move(ssl)) {}

    Handshake handshake(std::string& failure) override;
    SocketResult<int> write(const char* data, int length) override;
    Received read(char* buffer, int capacity) override;
    void shutdown() override;
    std::string peerFingerprint() const override;
    std::string protocolAndCipher() const override;

private:
    SslPointer m_ssl;
};

class OpenSslEngine : public TlsEngine {
public:
    explicit OpenSslEngine(const std::string& trustedCertificatesFile)
        : m_context(trustedCertificatesFile) {}

    const std::string& problem() const override { return m_context.problem(); }
    std::unique_ptr<TlsConnection> newConnection(SocketPort& plain, SocketHandle socket,
                                                 const TlsSettings& settings) override;

private:
    TlsContext m_context;
};

}  // namespace mivo
