#pragma once
// The program's life from its windows' creation to its end: build the eight
// windows, run the message loop, which first shows the main window, and end.

#include <functional>

#include "ProgramWindows.h"

namespace mivo {

class Application;
class QtUi;

// Returns the exit code: 0 after a normal end and after a failed start-up,
// which is reported in the error box first. `afterFirstShow` runs once the
// main window is on screen: what need not delay it waits until then.
int runProgram(Application& app, Program& program, QtUi& ui,
               ProgramWindows::Observers observers = {}, std::function<void()> afterFirstShow = {});

// The loop's first step: the main window comes up and is activated, with
// the help of a first start over it.
void showMainWindow(TUbo& mainWindow, QtUi& ui);

}  // namespace mivo
