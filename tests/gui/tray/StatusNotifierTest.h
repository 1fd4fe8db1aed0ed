#pragma once
// What the status notifier tests share with their main(): the watcher on
// the private bus, and why the tests cannot run here.

#include <string>

#include "StatusNotifierWatcher.h"

namespace mivo::test {

StatusNotifierWatcher& statusNotifierWatcher();
// Empty when the tests can run.
std::string& statusNotifierTestsUnavailable();

}  // namespace mivo::test
