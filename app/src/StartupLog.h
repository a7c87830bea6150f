#pragma once
// The steps of start-up and shut-down, and the documents opened and saved, as they happen, with the
// wall-clock time of each. The program writes them to the file that QUILTRA_STARTUP_LOG names (one
// "step milliseconds-since-epoch" line each), so that start-up can be timed and followed from outside;
// tests read the list in memory.

#include <string>
#include <vector>

namespace StartupLog {

void Mark(const char* step);
// The steps marked since the last Clear, in order.
const std::vector<std::string>& Steps();
void Clear();

} // namespace StartupLog
