/*
 * Implements a scripted socket port for tests. Each client-side call records its arguments in a
 * per-handle Socket record in `sockets` and returns the outcome the test's flags choose. The
 * test-side methods queue incoming chunks, mark peer closes or free send room, and push
 * notifications through deliver to the sink given to setNotificationSink. Delivery is synchronous,
 * so the client's handler may call receive or send again before serverSends, connectSucceeds and
 * the like return. Tasks given to post wait in `posted` until runPosted runs them. socket() uses
 * map::at, so an unknown handle throws std::out_of_range.
 */
#include "FakeSocketPort.h"

#include <algorithm>
#include <cstring>

namespace mivo::test {

// When createError is set, no handle is used up and lastSocket() keeps reporting the previous
// socket.
SocketResult<SocketHandle> FakeSocketPort::createStreamSocket() {
    if (createError != 0) {
        return {InvalidSocket, createError};
    }
    // Handles count up from 1 and are never reused, so the map's order is creation order.
    const SocketHandle handle = m_nextHandle++;
    sockets[handle].handle = handle;
    m_lastCreated = handle;
    return {handle};
}

// Shares the IPv4 counter, so IPv4 and IPv6 handles never collide.
SocketResult<SocketHandle> FakeSocketPort::createStreamSocket6() {
    const SocketResult<SocketHandle> created = createStreamSocket();
    if (created.ok()) {
        socket(created.value).ipv6 = true;
    }
    return created;
}

SocketStatus FakeSocketPort::setNonBlocking(SocketHandle handle) {
    socket(handle).nonBlocking = true;
    return {};
}

// The address and port are recorded even when connectError makes the call fail; the test then
// reports the outcome through connectSucceeds or connectFails.
SocketStatus FakeSocketPort::connect(SocketHandle handle, Ipv4Address address, int port) {
    Socket& target = socket(handle);
    target.address = address;
    target.port = port;
    return {connectError};
}

SocketStatus FakeSocketPort::connect6(SocketHandle handle, const IpAddress& address, int port) {
    Socket& target = socket(handle);
    target.address6 = address;
    target.port = port;
    return {connectError};
}

// On failure `tls` stays empty, so a test can tell that the settings were never taken.
SocketStatus FakeSocketPort::startTls(SocketHandle handle, const TlsSettings& settings) {
    if (tlsStartFails) {
        return {socket_error::NotSocket};
    }
    socket(handle).tls = settings;
    return {};
}

// A later call overwrites both slot and events; socketOfSlot and the notifications use the newest
// slot.
void FakeSocketPort::selectNotifications(SocketHandle handle, int slot, int events) {
    Socket& target = socket(handle);
    target.slot = slot;
    target.selected = events;
}

SocketResult<int> FakeSocketPort::send(SocketHandle handle, const char* data, int length) {
    Socket& target = socket(handle);
    if (target.closed) {
        return {0, socket_error::NotSocket};
    }
    long taken = length;
    // With sendRoom 5, a send of 8 takes 5 and leaves 0, and the next send of 3 gets WouldBlock. A
    // send of 0 bytes returns 0 without an error.
    if (target.sendRoom >= 0) {
        taken = std::min(taken, target.sendRoom);
        target.sendRoom -= taken;
    }
    if (taken == 0 && length > 0) {
        return {0, socket_error::WouldBlock};
    }
    target.sent.append(data, static_cast<std::size_t>(taken));
    return {static_cast<int>(taken)};
}

SocketResult<int> FakeSocketPort::receive(SocketHandle handle, char* buffer, int capacity) {
    Socket& target = socket(handle);
    // Recorded before any failure, because sendChunk compares this count to tell whether the
    // client is still reading.
    target.receiveCapacities.push_back(capacity);
    if (target.closed) {
        return {0, socket_error::NotSocket};
    }
    if (target.incoming.empty()) {
        // Once drained, a peer close reads as 0 bytes with no error, the end of the stream;
        // otherwise the caller is told to wait.
        return {0, target.peerClosed ? 0 : socket_error::WouldBlock};
    }
    // The chunk is read on from where the last receive stopped, not shifted
    // down: a long chunk taken a little at a time would be moved once for
    // every receive.
    const std::string& chunk = target.incoming.front();
    // For a 10-byte chunk with 6 already taken and capacity 8, 4 bytes are copied and the chunk is
    // popped, so one receive never spans two chunks.
    const std::size_t count =
        std::min(chunk.size() - target.frontReceived, static_cast<std::size_t>(capacity));
    std::memcpy(buffer, chunk.data() + target.frontReceived, count);
    target.frontReceived += count;
    if (target.frontReceived == chunk.size()) {
        target.incoming.pop_front();
        target.frontReceived = 0;
    }
    return {static_cast<int>(count)};
}

// The record stays in the map so `sent` can still be read, but later sends and receives fail and
// notifications are dropped.
SocketStatus FakeSocketPort::close(SocketHandle handle) {
    socket(handle).closed = true;
    return {};
}

// The lookup's index in `lookups` is what completeLookup takes.
SocketStatus FakeSocketPort::startHostLookup(int slot, LookupId lookup, const std::string& host) {
    if (lookupStartFails) {
        return {socket_error::HostNotFound};
    }
    lookups.push_back(Lookup{slot, lookup, host});
    return {};
}

SocketHandle FakeSocketPort::socketOfSlot(int slot) const {
    // Walking the map backwards finds the highest handle, which is the newest socket holding that
    // slot.
    for (auto it = sockets.rbegin(); it != sockets.rend(); ++it) {
        if (it->second.slot == slot) {
            return it->first;
        }
    }
    return InvalidSocket;
}

void FakeSocketPort::serverSends(SocketHandle handle, const std::vector<std::string>& chunks) {
    for (const std::string& chunk : chunks) {
        sendChunk(handle, chunk);
    }
}

void FakeSocketPort::serverSendsInPieces(SocketHandle handle, std::string_view bytes,
                                         std::size_t pieceSize) {
    // For 10 bytes in pieces of 4, the chunks are 4, 4 and 2 bytes.
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        sendChunk(handle, bytes.substr(at, pieceSize));
    }
}

void FakeSocketPort::sendChunk(SocketHandle handle, std::string_view chunk) {
    // Sockets the client opens meanwhile are added to the map, which leaves
    // this reference valid.
    Socket& target = socket(handle);
    // An empty chunk queues nothing but still delivers one FD_READ.
    if (!chunk.empty()) {
        target.incoming.emplace_back(chunk);
    }
    // Like a level-triggered platform: FD_READ again while unread bytes
    // remain and the client keeps taking them.
    std::size_t receives = target.receiveCapacities.size();
    // The notification goes out at least once. It repeats only while the socket is open, bytes
    // remain, and the last notification made the client call receive.
    do {
        receives = target.receiveCapacities.size();
        notify(handle, FdRead, 0);
    } while (!target.closed && !target.incoming.empty() &&
             target.receiveCapacities.size() != receives);
}

void FakeSocketPort::serverCloses(SocketHandle handle) {
    socket(handle).peerClosed = true;
    notify(handle, FdRead, 0);
}

// The room is stored even when the client has not selected FdWrite; then no notification goes out.
void FakeSocketPort::becomesWritable(SocketHandle handle, long room) {
    socket(handle).sendRoom = room;
    if ((socket(handle).selected & FdWrite) != 0) {
        notify(handle, FdWrite, 0);
    }
}

void FakeSocketPort::completeLookup(std::size_t index, std::optional<Ipv4Address> address,
                                    int error) {
    const Lookup& lookup = lookups.at(index);
    SocketNotification notification;
    notification.slot = lookup.slot;
    notification.isLookup = true;
    notification.lookup = lookup.id;
    notification.error = error;
    if (address) {
        notification.addresses.push_back(IpAddress{false, *address, {}});
    }
    deliver(notification);
}

// The error stays at its default, so this overload reports a lookup that succeeded with all the
// given addresses.
void FakeSocketPort::completeLookup(std::size_t index, std::vector<IpAddress> addresses) {
    const Lookup& lookup = lookups.at(index);
    SocketNotification notification;
    notification.slot = lookup.slot;
    notification.isLookup = true;
    notification.lookup = lookup.id;
    notification.addresses = std::move(addresses);
    deliver(notification);
}

// The handshake's end arrives as an FdConnect on the socket's current slot; a closed socket gets
// nothing.
void FakeSocketPort::tlsDone(SocketHandle handle, std::string tlsText, int error,
                             std::string peerFingerprint) {
    const Socket& target = socket(handle);
    if (target.closed) {
        return;
    }
    SocketNotification notification;
    notification.slot = target.slot;
    notification.socket = handle;
    notification.event = FdConnect;
    notification.error = error;
    notification.tlsText = std::move(tlsText);
    notification.peerFingerprint = std::move(peerFingerprint);
    deliver(notification);
}

void FakeSocketPort::notify(SocketHandle handle, int event, int error) {
    const Socket& target = socket(handle);
    // A closed socket's notifications never reach the transport.
    if (target.closed) {
        return;
    }
    SocketNotification notification;
    notification.slot = target.slot;
    notification.socket = handle;
    notification.event = event;
    notification.error = error;
    deliver(notification);
}

// Without a sink, notifications are dropped.
void FakeSocketPort::deliver(const SocketNotification& notification) {
    if (m_sink != nullptr) {
        m_sink->notify(notification);
    }
}

// Each task is taken out before it runs, so tasks it posts are appended safely and also run in
// this same call.
void FakeSocketPort::runPosted() {
    while (!posted.empty()) {
        auto task = std::move(posted.front());
        posted.erase(posted.begin());
        task();
    }
}

}  // namespace mivo::test
