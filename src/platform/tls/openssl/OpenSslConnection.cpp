/*
 * Wraps one OpenSSL client session, whose socket BIO sends and receives through the plain port, as
 * a TlsConnection, and maps OpenSSL's results to the port's codes. Every call into OpenSSL first
 * clears the error queue, so the error read afterwards belongs to that call. A socket that would
 * block surfaces as WantsRead, WantsWrite or WouldBlock. Other failures carry the plain port's
 * last socket error, or kAborted when there was none. OpenSslEngine makes the connections from its
 * single TlsContext and returns nullptr when the context cannot make one.
 */
#include "tls/openssl/OpenSslConnection.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <utility>

#include "ports/SocketErrorCodes.h"

namespace mivo {

namespace {

// What a broken record reports as its code when the socket had no error.
constexpr int kAborted = socket_error::ConnectionAborted;

// Takes the reason text of the newest queued OpenSSL error; the fallback is used when the queue is
// empty or OpenSSL has no text for that code.
std::string reasonOfLastError(const char* fallback) {
    const unsigned long error = ERR_peek_last_error();
    const char* reason = error == 0 ? nullptr : ERR_reason_error_string(error);
    return reason != nullptr ? reason : fallback;
}

// The leaf the server showed, also when it failed the check (the session
// keeps it only after a successful one).
X509* shownCertificate(SSL* ssl) {
    // The chain as the server sent it starts with the leaf at index 0; without a chain, the
    // session's peer certificate is used, which may be null.
    STACK_OF(X509)* chain = SSL_get_peer_cert_chain(ssl);
    if (chain != nullptr && sk_X509_num(chain) > 0) {
        return sk_X509_value(chain, 0);
    }
    return SSL_get0_peer_certificate(ssl);
}

}  // namespace

// One step of the client handshake, to be called again once the socket is ready in the direction
// it asks for; `failure` is written only on Failed.
TlsConnection::Handshake OpenSslConnection::handshake(std::string& failure) {
    SSL* ssl = m_ssl.get();
    ERR_clear_error();
    const int result = SSL_do_handshake(ssl);
    if (result == 1) {
        return Handshake::Done;
    }
    const int error = SSL_get_error(ssl, result);
    if (error == SSL_ERROR_WANT_READ) {
        return Handshake::WantsRead;
    }
    if (error == SSL_ERROR_WANT_WRITE) {
        return Handshake::WantsWrite;
    }
    // A failed certificate check is reported first; otherwise an empty error queue is read as the
    // server having closed, and anything queued gives OpenSSL's reason.
    const long verified = SSL_get_verify_result(ssl);
    if (verified != X509_V_OK) {
        failure = std::string("certificate verify failed (") +
                  X509_verify_cert_error_string(verified) + ")";
    } else if (ERR_peek_last_error() == 0) {
        failure = "handshake failed (connection closed by the server)";
    } else {
        failure = "handshake failed (" + reasonOfLastError("unknown error") + ")";
    }
    return Handshake::Failed;
}

SocketResult<int> OpenSslConnection::write(const char* data, int length) {
    ERR_clear_error();
    const int sent = SSL_write(m_ssl.get(), data, length);
    // The context enables partial writes, so a positive count may cover only part of `length`.
    if (sent > 0) {
        return {sent};
    }
    const int error = SSL_get_error(m_ssl.get(), sent);
    // Either want means the socket would block; the caller retries later with the same bytes.
    if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) {
        return {0, socket_error::WouldBlock};
    }
    const int socketError = TlsContext::lastSocketError(m_ssl.get());
    return {0, socketError != 0 ? socketError : kAborted};
}

TlsConnection::Received OpenSslConnection::read(char* buffer, int capacity) {
    SSL* ssl = m_ssl.get();
    ERR_clear_error();
    // Comparing the BIO's receive count before and after tells whether this read reached the plain
    // socket, even when data came from OpenSSL's buffer.
    const unsigned long readsBefore = TlsContext::socketReads(ssl);
    const int count = SSL_read(ssl, buffer, capacity);
    Received received;
    received.askedSocket = TlsContext::socketReads(ssl) != readsBefore;
    if (count > 0) {
        received.result = {count};
        // Decrypted bytes, or raw record bytes already taken from the socket, may still wait
        // inside OpenSSL, so the caller reads again without waiting for socket readiness.
        received.morePending = SSL_pending(ssl) > 0 || SSL_has_pending(ssl) == 1;
        return received;
    }
    const int error = SSL_get_error(ssl, count);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
        received.result = {0, socket_error::WouldBlock};
        return received;
    }
    const int socketError = TlsContext::lastSocketError(ssl);
    // A close_notify, or a system-level failure with no socket error recorded, reads as the end of
    // the stream: count 0 with no error.
    if (error == SSL_ERROR_ZERO_RETURN || (error == SSL_ERROR_SYSCALL && socketError == 0)) {
        received.result = {0};
        return received;
    }
    // A broken record is no orderly end: the connection ends with an error.
    received.broken = true;
    received.result = {0, socketError != 0 ? socketError : kAborted};
    return received;
}

// Sends this side's close_notify once, without waiting for the server's; the result is not looked
// at.
void OpenSslConnection::shutdown() {
    ERR_clear_error();
    SSL_shutdown(m_ssl.get());
}

// Uses the certificate shown even when checking was off or failed, so a pin can be compared
// against it; empty when there is none.
std::string OpenSslConnection::peerFingerprint() const {
    return certificateFingerprint(shownCertificate(m_ssl.get()));
}

std::string OpenSslConnection::protocolAndCipher() const {
    return std::string(SSL_get_version(m_ssl.get())) + " with " + SSL_get_cipher_name(m_ssl.get());
}

std::unique_ptr<TlsConnection> OpenSslEngine::newConnection(SocketPort& plain, SocketHandle socket,
                                                            const TlsSettings& settings) {
    SslPointer ssl = m_context.newConnection(plain, socket, settings);
    if (!ssl) {
        return nullptr;
    }
    return std::make_unique<OpenSslConnection>(std::move(ssl));
}

}  // namespace mivo
