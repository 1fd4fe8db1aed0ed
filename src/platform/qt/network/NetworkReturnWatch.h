#pragma once
// The network coming back, as Qt's network information tells it: the
// reachability going online from disconnected or from an unknown state that
// followed a known one. Where no backend loads, that is said once.

#include <QNetworkInformation>
#include <QObject>

#include "qt/NetworkModule.h"

namespace mivo {

// Built without moc: it declares no signals or slots of its own.
class NetworkReturnWatch : public QObject {
public:
    using Reachability = QNetworkInformation::Reachability;

    explicit NetworkReturnWatch(NetworkReturnCalls calls) : m_calls(std::move(calls)) {}

    // Loads the first backend that can tell reachability.
    void start();

    // Whether going from `before` to `after` is the network's return. The
    // state before the backend's first report is not a loss of the network.
    static bool isReturn(Reachability before, Reachability after, bool knownBefore);

private:
    void reachabilityChanged(Reachability now);

    NetworkReturnCalls m_calls;
    Reachability m_last = Reachability::Unknown;
    bool m_known = false;  // a state other than Unknown was reported
};

}  // namespace mivo
