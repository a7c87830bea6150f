// quiltra-rc: compiles a resource script into a C++ source of resource tables.
//   quiltra-rc <script.rc> -o <out.cpp> --module <name> [--program] [-I <dir>]... [--depfile <file>]
// Errors are printed as file:line: message; the exit code is then 1 and no output is written.

#include "CppEmitter.h"
#include "Parser.h"
#include "Preprocessor.h"
#include "RcError.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <sstream>

namespace {

// The result becomes the exit code: 2 for a wrong command line, apart from the 1 that main returns
// when compiling or writing fails.
int Usage()
{
    std::cerr << "usage: quiltra-rc <script.rc> -o <out.cpp> --module <name> [--program] [-I <dir>]... "
                 "[--depfile <file>]\n";
    return 2;
}

std::string Escaped(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '$')
            out += '\\';
        out += c;
    }
    return out;
}

// Replaces the file only when its text changes, so that an unchanged script rebuilds nothing.
bool WriteIfChanged(const std::string& path, const std::string& text)
{
    // When the file can't be opened, as on a first build, the comparison is skipped and the text
    // is written.
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream old;
        old << in.rdbuf();
        if (old.str() == text)
            return true;
    }
    // The new text goes to a file beside the target first, so a failed write returns before the
    // old file is touched.
    std::string temp = path + ".tmp";
    {
        // The inner block closes the stream, which flushes its buffer, before the file is renamed.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size())))
            return false;
    }
    std::error_code error;
    // With the error_code argument a failed rename becomes a false result, not an exception.
    std::filesystem::rename(temp, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv)
{
    std::string script, output, module, depfile;
    bool program = false;
    std::vector<std::string> includes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Steps i onto the option's argument so that the loop doesn't read it again: with -o at 1
        // it returns argv[2] and the loop goes on at 3. An option at the end of the line throws,
        // which ends in the usage text.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg);
            return argv[++i];
        };
        try {
            // The order matters: "-I" alone takes the next argument, "-Iinc" gives "inc", and both
            // must be tested before the branch that refuses other words starting with '-'.
            if (arg == "-o")
                output = value();
            else if (arg == "--module")
                module = value();
            else if (arg == "--program")
                program = true;
            else if (arg == "-I")
                includes.push_back(value());
            else if (arg.rfind("-I", 0) == 0)
                includes.push_back(arg.substr(2));
            else if (arg == "--depfile")
                depfile = value();
            else if (!arg.empty() && arg[0] == '-')
                return Usage();
            else if (script.empty())
                script = arg;
            else
                return Usage();
        } catch (const std::invalid_argument&) {
            return Usage();
        }
    }
    if (script.empty() || output.empty() || module.empty())
        return Usage();

    try {
        rc::Preprocessor preprocessor(includes);
        std::vector<rc::Token> tokens = preprocessor.Run(script);
        rc::Parser parser(tokens, preprocessor);
        std::vector<rc::Resource> resources = parser.Parse();

        // The tables are built in memory, so an error thrown up to here leaves an earlier output
        // file as it was.
        std::ostringstream text;
        rc::EmitCpp(text, resources, module, program, std::filesystem::path(script).filename().string());
        if (!WriteIfChanged(output, text.str())) {
            std::cerr << output << ": cannot write the output\n";
            return 1;
        }
        if (!depfile.empty()) {
            std::ostringstream deps;
            // One rule with the output as target and a file on each continued line. Paths are made
            // absolute, so they don't depend on the working directory: sub/../a.rc read in /w is
            // listed as /w/a.rc.
            deps << Escaped(output) << ":";
            for (const std::string& f : preprocessor.Dependencies())
                deps << " \\\n  " << Escaped(std::filesystem::absolute(f).lexically_normal().string());
            for (const std::string& f : parser.FileDependencies())
                deps << " \\\n  " << Escaped(std::filesystem::absolute(f).lexically_normal().string());
            deps << "\n";
            if (!WriteIfChanged(depfile, deps.str())) {
                std::cerr << depfile << ": cannot write the dependency file\n";
                return 1;
            }
        }
    } catch (const rc::RcError& error) {
        // RcError is a std::exception too, so its handler must come before the general one, or the
        // script's file and line would be lost.
        std::cerr << error.File() << ":" << error.Line() << ": " << error.what() << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        std::cerr << script << ":0: out of memory\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << script << ":0: " << error.what() << "\n";
        return 1;
    } catch (...) {
        std::cerr << script << ":0: unexpected error\n";
        return 1;
    }
    return 0;
}
