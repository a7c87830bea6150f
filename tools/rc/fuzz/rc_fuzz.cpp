// Fuzzes the resource compiler with script bytes: preprocessing, parsing and writing the C++ tables.
// A script it refuses must be refused with an error at a place (RcError); any other exception, a crash,
// a sanitizer finding, a hang or a huge allocation is a finding. The script is a file of its own in a
// folder of this process, beside a header it may include.

#include "CppEmitter.h"
#include "Parser.h"
#include "Preprocessor.h"
#include "RcError.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string g_script;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    namespace fs = std::filesystem;
    const char* folder = std::getenv("TMPDIR");
    const fs::path dir = fs::path(folder && *folder ? folder : "/tmp") /
                         ("quiltra-rc-fuzz-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy_file(fs::path(QUILTRA_SOURCE_DIR) / "platform/tests/data/resources/load_ids.h", dir / "load_ids.h",
                  fs::copy_options::overwrite_existing);
    g_script = (dir / "fuzz.rc").string();
    static std::string remove = dir.string();
    std::atexit([] { std::filesystem::remove_all(remove); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(g_script, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            std::abort();
    }
    try {
        rc::Preprocessor preprocessor({});
        const std::vector<rc::Token> tokens = preprocessor.Run(g_script);
        rc::Parser parser(tokens, preprocessor);
        const std::vector<rc::Resource> resources = parser.Parse();
        std::ostringstream text;
        rc::EmitCpp(text, resources, "fuzz", false, "fuzz.rc");
    } catch (const rc::RcError&) {
    }
    return 0;
}
