/*
 * Runs mivo-check, either the build's copy named by MIVO_CHECK_PROGRAM or another copy given by
 * path, as a child process with the given arguments. It waits until `limit` has passed at most,
 * then returns the exit status together with what the program wrote to standard output and
 * standard error.
 */
#include "MivoCheckRun.h"

#include <gtest/gtest.h>

#include <chrono>

namespace mivo::test {

CheckRun runMivoCheck(const std::vector<std::string>& arguments, const ChildOptions& options,
                      std::chrono::seconds limit) {
    return runMivoCheckCopy(MIVO_CHECK_PROGRAM, arguments, options, limit);
}

CheckRun runMivoCheckCopy(const std::string& program, const std::vector<std::string>& arguments,
                          const ChildOptions& options, std::chrono::seconds limit) {
    std::vector<std::string> command{program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess child(command, options);
    CheckRun run;
    run.exit = child.wait(ChildProcess::Clock::now() + limit);
    run.output = child.standardOutput();
    run.errors = child.standardError();
    // A run still going at the deadline fails the calling test here, but the run is returned
    // anyway with whatever output was gathered.
    EXPECT_FALSE(run.exit.timedOut) << "mivo-check did not end";
    return run;
}

}  // namespace mivo::test
