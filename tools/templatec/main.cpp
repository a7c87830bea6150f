// templatec: compiles template XML files into the template collection file.
//
//   templatec -o <collection file> [<template XML file or folder>...]
//
// A folder stands for every *.xml in it, in name order. Every problem is printed as
// "file:line: message" on the standard error; any problem fails the run, and then no collection file
// is left behind, so that a build never ships a collection from broken templates.

#include <model/DOZ_ZevereDocumentCollection.h>

#include <platform/paths.h>
#include <platform/textcodec.h>
#include <qkernel/DRMessageManager.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The reader reports only problems; its messages carry no severity of their own.
constexpr long kMessageLevel = 0;

void Print(const std::wstring& line)
{
    std::fprintf(stderr, "%s\n", platform::Utf8FromWide(line).c_str());
}

// "file:line: message", the argument in place of the text's %s.
std::wstring FormatEntry(const DRMessageEntry& entry, const std::wstring& fallbackFile)
{
    std::wstring text(entry.text.View());
    const std::wstring argument(entry.argument.View());
    const std::size_t slot = text.find(L"%s");
    if (slot != std::wstring::npos)
        text.replace(slot, 2, argument);
    else if (!argument.empty())
        text += L": " + argument;

    std::wstring out = entry.file.IsEmpty() ? fallbackFile : std::wstring(entry.file.View());
    if (entry.line >= 0)
        out += L":" + std::to_wstring(entry.line);
    return out + L": " + text;
}

// The inputs: files as given, folders as their *.xml files in name order.
bool CollectInputs(const std::vector<std::string>& arguments, std::vector<std::string>& inputs)
{
    bool ok = true;
    for (const std::string& argument : arguments) {
        std::error_code error;
        if (!fs::is_directory(argument, error)) {
            inputs.push_back(argument);
            continue;
        }
        std::vector<std::string> found;
        for (fs::directory_iterator it(argument, error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".xml" && !fs::is_directory(it->path()))
                found.push_back(it->path().string());
        if (error) {
            Print(platform::WidePath(argument) + L": can't read folder");
            ok = false;
        }
        std::sort(found.begin(), found.end());
        inputs.insert(inputs.end(), found.begin(), found.end());
    }
    return ok;
}

int Usage()
{
    std::fprintf(stderr, "usage: templatec -o <collection file> [<template XML file or folder>...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string output;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-o" && i + 1 < argc)
            output = argv[++i];
        else if (!argument.empty() && argument[0] == '-')
            return Usage();
        else
            arguments.push_back(argument);
    }
    if (output.empty())
        return Usage();

    const std::wstring outputPath = platform::WidePath(output);
    std::error_code ignored;
    fs::remove(output, ignored);

    std::vector<std::string> inputs;
    bool ok = CollectInputs(arguments, inputs);

    DOZ_ZevereDocumentCollection collection;
    for (const std::string& input : inputs) {
        const std::wstring path = platform::WidePath(input);
        DRMessageManager messages;
        const int result = collection.AddTemplate(path.c_str(), messages, kMessageLevel);
        for (long i = 0; i < messages.getCount(); ++i)
            Print(FormatEntry(*messages.getEntry(i), path));
        if (result != 0 && messages.getCount() == 0)
            Print(path + L": the file is empty or cannot be read");
        if (result != 0 || messages.getCount() != 0)
            ok = false;
    }
    if (!ok)
        return 1;

    if (collection.WriteFile(outputPath.c_str()) != 0) {
        Print(outputPath + L": can't write the collection file");
        fs::remove(output, ignored);
        return 1;
    }
    return 0;
}
