/*
 * Turns Qt's reachability reports into NetworkReturnCalls. start loads a backend and records the
 * first state. Each later change is judged by isReturn against the previous state, and only then
 * stored.
 */
#include "qt/network/NetworkReturnWatch.h"

namespace mivo {

void NetworkReturnWatch::start() {
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability)) {
        m_calls.unavailable();
        return;
    }
    QNetworkInformation* information = QNetworkInformation::instance();
    m_last = information->reachability();
    m_known = m_last != Reachability::Unknown;
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            &NetworkReturnWatch::reachabilityChanged);
}

bool NetworkReturnWatch::isReturn(Reachability before, Reachability after, bool knownBefore) {
    if (after != Reachability::Online) {
        return false;
    }
    // Online after Disconnected is a return. Online after Unknown is one only if a known state
    // came earlier, so a first Unknown to Online is not.
    return before == Reachability::Disconnected || (before == Reachability::Unknown && knownBefore);
}

void NetworkReturnWatch::reachabilityChanged(Reachability now) {
    const bool back = isReturn(m_last, now, m_known);
    m_last = now;
    m_known = m_known || now != Reachability::Unknown;
    if (back) {
        m_calls.networkBack();
    }
}

}  // namespace mivo
