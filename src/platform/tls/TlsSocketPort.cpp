/*
 * Wraps a plain socket port and lays TLS over the sockets that startTls names. Sockets recorded by
 * passOn keep their selection and connect state. Once a socket has a Connection, its sends,
 * receives and notifications go through that Connection's TLS connection, while other sockets pass
 * straight through. The port installs itself as the plain port's notification sink and runs the
 * handshake from those notifications. It reports the outcome to its own sink as one FdConnect
 * carrying tlsText and the peer fingerprint. Posted callbacks hold a weak copy of m_alive, so one
 * that runs after the port is gone does nothing.
 */
#include "tls/TlsSocketPort.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "ports/SocketErrorCodes.h"

namespace mivo {

namespace {

// What a failed handshake, or a broken record, reports as its code.
constexpr int kAborted = socket_error::ConnectionAborted;

// During the handshake the plain socket is watched for these events whatever the caller selected;
// FdWrite is added only when the library wants to write.
constexpr int kHandshakeEvents = FdRead | FdConnect | FdClose;

// For example "AB:cd:01" becomes "abcd01". The pin itself is compared unchanged, so a pin with
// capitals or colons never matches.
std::string pinForm(const std::string& fingerprint) {
    std::string digits;
    for (char c : fingerprint) {
        if (c != ':') {
            digits += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return digits;
}

}  // namespace

// State moves from AwaitingConnection to Handshaking to Open. It moves to Failed on a failed
// handshake or a broken record, and stays there until close.
struct TlsSocketPort::Connection {
    enum class State { AwaitingConnection, Handshaking, Open, Failed };
    State state = State::AwaitingConnection;
    TlsSettings settings;
    std::unique_ptr<TlsConnection> tls;
    std::string setupProblem;
    int slot = -1;
    int events = 0;  // what the transport selected
    // These flags allow at most one posted FdRead and one posted FdClose at a time; breakPosted is
    // never cleared.
    bool readPosted = false;
    bool breakPosted = false;
    // The plain port sent FdRead and waits for a receive before it sends the
    // next; the TLS library may answer ours from text it holds, without one.
    bool plainReadUnanswered = false;
};

// Only MIVO_TLS_CA_FILE is read. Unset leaves the file empty, which the module takes as the
// system's trust store.
TlsSocketPort::Configuration TlsSocketPort::configurationFromEnvironment() {
    Configuration configuration;
    if (const char* file = std::getenv("MIVO_TLS_CA_FILE"); file != nullptr) {
        configuration.trustedCertificatesFile = file;
    }
    return configuration;
}

TlsSocketPort::TlsSocketPort(std::unique_ptr<SocketPort> plain, Configuration configuration,
                             EngineLoader loadEngine)
    : m_plain(std::move(plain)),
      m_configuration(std::move(configuration)),
      m_loadEngine(std::move(loadEngine)),
      m_alive(std::make_shared<TlsSocketPort*>(this)) {
    // From here on, every notification of the plain port comes through notify.
    m_plain->setNotificationSink(this);
}

TlsSocketPort::~TlsSocketPort() {
    // The TLS connections were made over *m_plain, so they are destroyed here, before any member
    // is.
    m_plain->setNotificationSink(nullptr);
    m_connections.clear();
}

TlsSocketPort::Connection* TlsSocketPort::find(SocketHandle handle) {
    const auto it = m_connections.find(handle);
    return it == m_connections.end() ? nullptr : it->second.get();
}

// Only successful creations are recorded, each not connected and with nothing selected.
SocketResult<SocketHandle> TlsSocketPort::passOn(SocketResult<SocketHandle> created) {
    if (created.ok()) {
        m_plainSockets[created.value] = PlainSocket{};
    }
    return created;
}

// TLS can start only on a socket recorded by passOn that has no Connection yet; otherwise the
// result is NotSocket.
SocketStatus TlsSocketPort::startTls(SocketHandle handle, const TlsSettings& settings) {
    const auto plain = m_plainSockets.find(handle);
    if (plain == m_plainSockets.end() || find(handle) != nullptr) {
        return {socket_error::NotSocket};
    }
    auto connection = std::make_unique<Connection>();
    connection->settings = settings;
    // Reported as the handshake's failure, with the connection's other
    // failures, rather than as a socket error; a missing engine is looked
    // for again at the next connection.
    if (!m_engine) {
        // The loader writes its failure into setupProblem.
        m_engine = m_loadEngine(m_configuration.trustedCertificatesFile, connection->setupProblem);
    }
    if (m_engine) {
        connection->tls = m_engine->newConnection(*m_plain, handle, settings);
        // setupProblem is filled in even when newConnection succeeds; handshakeStep reads it only
        // when tls is null.
        connection->setupProblem = m_engine->problem().empty()
                                       ? "TLS: could not be set up for " + settings.serverName
                                       : m_engine->problem();
    }
    // Keeps the caller's selection from before startTls, so it can be restored once the connection
    // is Open.
    connection->slot = plain->second.slot;
    connection->events = plain->second.events;
    Connection& added = *m_connections.emplace(handle, std::move(connection)).first->second;
    // A socket that has not connected yet waits in AwaitingConnection for its FdConnect in notify.
    if (plain->second.connected) {
        // Turning an open conversation to TLS: the handshake starts from the
        // event loop, after the caller's notification is handled.
        added.state = Connection::State::Handshaking;
        // Only the plain socket's selection changes; the caller's selection stays in the
        // Connection.
        selectForHandshake(handle, added, false);
        std::weak_ptr<TlsSocketPort*> alive = m_alive;
        // handshakeStep checks the state again, so a socket closed or failed before this runs is
        // left alone.
        m_plain->post([alive, handle] {
            if (auto port = alive.lock()) {
                (*port)->handshakeStep(handle);
            }
        });
    }
    return {};
}

// The selection is always stored on the plain socket so that a later startTls can copy it. It is
// forwarded as it is when there is no Connection or the Connection is Open. While Handshaking or
// Failed it is only stored.
void TlsSocketPort::selectNotifications(SocketHandle handle, int slot, int events) {
    if (const auto plain = m_plainSockets.find(handle); plain != m_plainSockets.end()) {
        plain->second.slot = slot;
        plain->second.events = events;
    }
    Connection* connection = find(handle);
    if (connection == nullptr || connection->state == Connection::State::Open) {
        if (connection != nullptr) {
            connection->slot = slot;
            connection->events = events;
        }
        m_plain->selectNotifications(handle, slot, events);
        return;
    }
    connection->slot = slot;
    connection->events = events;
    if (connection->state == Connection::State::AwaitingConnection) {
        // The handshake events are added so that the FdConnect that starts the handshake still
        // arrives.
        m_plain->selectNotifications(handle, slot, events | kHandshakeEvents);
    }
}

void TlsSocketPort::selectForHandshake(SocketHandle handle, Connection& connection,
                                       bool wantsWrite) {
    // For example, wantsWrite gives FdRead | FdConnect | FdClose | FdWrite.
    m_plain->selectNotifications(handle, connection.slot,
                                 kHandshakeEvents | (wantsWrite ? FdWrite : 0));
}

SocketResult<int> TlsSocketPort::send(SocketHandle handle, const char* data, int length) {
    Connection* connection = find(handle);
    if (connection == nullptr) {
        return m_plain->send(handle, data, length);
    }
    if (connection->state != Connection::State::Open) {
        // Nothing goes out in clear once TLS is asked for.
        return {0, socket_error::NotConnected};
    }
    return connection->tls->write(data, length);
}

SocketResult<int> TlsSocketPort::receive(SocketHandle handle, char* buffer, int capacity) {
    Connection* connection = find(handle);
    if (connection == nullptr) {
        return m_plain->receive(handle, buffer, capacity);
    }
    if (connection->state != Connection::State::Open) {
        // Before the handshake ends the caller sees WouldBlock, as if nothing had arrived yet.
        return {0, socket_error::WouldBlock};
    }
    const TlsConnection::Received received = connection->tls->read(buffer, capacity);
    // When the TLS read itself reads the socket, that read answers the plain port's FdRead.
    if (received.askedSocket) {
        connection->plainReadUnanswered = false;
    } else if (connection->plainReadUnanswered) {
        // A receive of nothing answers it, so the socket is watched again.
        connection->plainReadUnanswered = false;
        m_plain->receive(handle, buffer, 0);
    }
    // The socket will not announce decrypted text that is still waiting, so an FdRead is posted
    // for the caller.
    if (received.morePending) {
        readLater(handle, *connection);
    }
    // The broken record's result is returned now, and an FdClose with its error follows from the
    // event loop.
    if (received.broken) {
        breakLater(handle, *connection, received.result.error);
    }
    return received.result;
}

SocketStatus TlsSocketPort::close(SocketHandle handle) {
    if (Connection* connection = find(handle)) {
        // close_notify is sent only over an established TLS session.
        if (connection->state == Connection::State::Open) {
            connection->tls->shutdown();
        }
        // The Connection and its TLS connection go before the plain socket is closed.
        m_connections.erase(handle);
    }
    m_plainSockets.erase(handle);
    return m_plain->close(handle);
}

void TlsSocketPort::notify(const SocketNotification& notification) {
    Connection* connection = notification.isLookup ? nullptr : find(notification.socket);
    if (connection == nullptr) {
        // Remembering a successful plain connect lets a later startTls begin the handshake at
        // once.
        if (!notification.isLookup && notification.event == FdConnect && notification.error == 0) {
            if (const auto plain = m_plainSockets.find(notification.socket);
                plain != m_plainSockets.end()) {
                plain->second.connected = true;
            }
        }
        deliver(notification);
        return;
    }
    const SocketHandle handle = notification.socket;
    switch (connection->state) {
        case Connection::State::AwaitingConnection:
            // The caller has not yet seen a connect, so any other event is dropped.
            if (notification.event != FdConnect) {
                return;
            }
            if (notification.error != 0) {
                deliver(notification);  // the plain connect failed: no TLS yet
                return;
            }
            // The plain connect is not delivered; the caller's FdConnect comes only when the
            // handshake ends.
            connection->state = Connection::State::Handshaking;
            handshakeStep(handle);
            return;
        case Connection::State::Handshaking:
            // Any error or close during the handshake fails it, and the caller gets a single
            // FdConnect carrying kAborted.
            if (notification.error != 0 || notification.event == FdClose) {
                handshakeFailed(handle, *connection,
                                "TLS: handshake failed (connection closed by the server) for " +
                                    connection->settings.serverName);
                return;
            }
            handshakeStep(handle);
            return;
        case Connection::State::Open:
            if (notification.event == FdRead && notification.error == 0) {
                // The FdRead is marked before delivery, so that receive can answer it even when
                // the TLS library reads nothing from the socket.
                connection->plainReadUnanswered = true;
            }
            deliver(notification);
            return;
        case Connection::State::Failed:
            // The caller has already been told of the failure, so further events are swallowed.
            return;
    }
}

void TlsSocketPort::handshakeStep(SocketHandle handle) {
    Connection* connection = find(handle);
    // The check is repeated because this can run from a posted callback after the Connection has
    // changed or gone.
    if (connection == nullptr || connection->state != Connection::State::Handshaking) {
        return;
    }
    if (!connection->tls) {
        // No TLS connection exists, so setupProblem carries the loader's or the engine's reason.
        handshakeFailed(handle, *connection, connection->setupProblem);
        return;
    }
    std::string reason;
    const TlsConnection::Handshake step = connection->tls->handshake(reason);
    switch (step) {
        case TlsConnection::Handshake::Done:
            handshakeDone(handle, *connection);
            return;
        case TlsConnection::Handshake::WantsRead:
        case TlsConnection::Handshake::WantsWrite:
            // The handshake resumes at the next notification of the plain socket.
            selectForHandshake(handle, *connection, step == TlsConnection::Handshake::WantsWrite);
            return;
        case TlsConnection::Handshake::Failed:
            handshakeFailed(handle, *connection,
                            "TLS: " + reason + " for " + connection->settings.serverName);
            return;
    }
}

void TlsSocketPort::handshakeDone(SocketHandle handle, Connection& connection) {
    const std::string fingerprint = connection.tls->peerFingerprint();
    const std::string& pin = connection.settings.pinnedSha256;
    // The pin is checked only when one is set. An empty fingerprint, meaning no certificate was
    // shown, fails any pin.
    if (!pin.empty() && pinForm(fingerprint) != pin) {
        handshakeFailed(handle, connection,
                        "TLS: certificate fingerprint does not match the pin for " +
                            connection.settings.serverName);
        return;
    }
    connection.state = Connection::State::Open;
    // The caller's own selection replaces the handshake events.
    m_plain->selectNotifications(handle, connection.slot, connection.events);
    SocketNotification done;
    done.slot = connection.slot;
    done.socket = handle;
    done.event = FdConnect;
    // For example "TLS: TLSv1.3 with TLS_AES_256_GCM_SHA384, certificate matches its pin".
    done.tlsText = "TLS: " + connection.tls->protocolAndCipher() +
                   (pin.empty() ? std::string{} : ", certificate matches its pin");
    done.peerFingerprint = fingerprint;
    deliver(done);
}

void TlsSocketPort::handshakeFailed(SocketHandle handle, Connection& connection,
                                    const std::string& reason) {
    // Failed makes notify, readLater and breakLater ignore this socket, while the Connection stays
    // until close.
    connection.state = Connection::State::Failed;
    SocketNotification failed;
    failed.slot = connection.slot;
    failed.socket = handle;
    failed.event = FdConnect;
    failed.error = kAborted;
    failed.tlsText = reason;
    if (connection.tls) {
        // The fingerprint is sent even on failure, so the caller can show the certificate that
        // failed the check or the pin.
        failed.peerFingerprint = connection.tls->peerFingerprint();
    }
    deliver(failed);
}

void TlsSocketPort::readLater(SocketHandle handle, Connection& connection) {
    if (connection.readPosted) {
        return;
    }
    connection.readPosted = true;
    std::weak_ptr<TlsSocketPort*> alive = m_alive;
    m_plain->post([alive, handle] {
        auto port = alive.lock();
        Connection* waiting = port ? (*port)->find(handle) : nullptr;
        // A socket closed or no longer Open gets no FdRead.
        if (waiting == nullptr || waiting->state != Connection::State::Open) {
            return;
        }
        waiting->readPosted = false;
        SocketNotification readable;
        readable.slot = waiting->slot;
        readable.socket = handle;
        readable.event = FdRead;
        (*port)->deliver(readable);
    });
}

void TlsSocketPort::breakLater(SocketHandle handle, Connection& connection, int error) {
    if (connection.breakPosted) {
        return;
    }
    connection.breakPosted = true;
    std::weak_ptr<TlsSocketPort*> alive = m_alive;
    m_plain->post([alive, handle, error] {
        auto port = alive.lock();
        Connection* broken = port ? (*port)->find(handle) : nullptr;
        if (broken == nullptr || broken->state != Connection::State::Open) {
            return;
        }
        // The state is set before delivery, so plain notifications that come later are swallowed.
        broken->state = Connection::State::Failed;
        SocketNotification closed;
        closed.slot = broken->slot;
        closed.socket = handle;
        closed.event = FdClose;
        closed.error = error;
        (*port)->deliver(closed);
    });
}

void TlsSocketPort::deliver(const SocketNotification& notification) {
    // Without a sink, notifications are dropped.
    if (m_sink != nullptr) {
        m_sink->notify(notification);
    }
}

}  // namespace mivo
