#pragma once

#include <string>
#include <vector>

namespace vitrina {

// The `vitrina` executable without main(): reads the command line and the settings, prepares
// the data folder and the runtime's services, builds the screens and runs the frame loop.
// Returns the process's exit status: 0, 1 for a start-up failure, 2 when --until-refreshed
// saw the refresh fail, 3 when a --script line cannot be carried out, 64 for a bad command line.
int RunVitrina(const std::vector<std::string>& args);

}  // namespace vitrina
