/*
 * Collects step names in one list for the process and, when the environment variable holds a file
 * name, appends each to that file with its time.
 */
#include "StartupLog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

std::vector<std::string>& List()
{
    // Built on the first call, so a step can be marked before main begins.
    static std::vector<std::string> steps;
    return steps;
}

} // namespace

namespace StartupLog {

void Mark(const char* step)
{
    List().push_back(step);
    const char* file = std::getenv("QUILTRA_STARTUP_LOG");
    if (!file || !*file)
        return;
    if (FILE* out = std::fopen(file, "a")) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
        std::fprintf(out, "%s %lld\n", step, ms);
        std::fclose(out);
    }
}

const std::vector<std::string>& Steps()
{
    return List();
}

void Clear()
{
    List().clear();
}

} // namespace StartupLog
