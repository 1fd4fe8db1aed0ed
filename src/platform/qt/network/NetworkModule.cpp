// The network module's one exported name: the program finds the watch of the
// network's return through it (qt/NetworkModule.h).

#include "qt/NetworkModule.h"

#include "qt/network/NetworkReturnWatch.h"

namespace {

std::unique_ptr<QObject> startWatch(mivo::NetworkReturnCalls calls) {
    auto watch = std::make_unique<mivo::NetworkReturnWatch>(std::move(calls));
    watch->start();
    return watch;
}

}  // namespace

extern "C" __attribute__((visibility("default")))
const mivo::NetworkModule mivo_network_module_1{&startWatch};
