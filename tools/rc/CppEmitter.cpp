/*
 * Turns compiled resources into C++ source text: one byte array per resource, a table whose rows
 * point at the arrays, and a module record with an object that registers it. The arrays come first
 * because the rows refer to them as kData0, kData1 and so on; the index in the vector is the link
 * between the two loops. Resource names and types pass through WideLiteral so that quotes and
 * backslashes in them cannot end a literal early.
 */
#include "CppEmitter.h"

#include <cctype>
#include <cstdio>

namespace rc {

namespace {

// A wide literal that survives any source encoding: printable ASCII as is, the rest escaped.
std::string WideLiteral(const std::wstring& text)
{
    std::string out = "L\"";
    for (wchar_t c : text) {
        if (c == L'\\' || c == L'"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            // Eight digits after \U complete the escape, so a following letter such as A is not
            // read as part of it, as it could be after \x.
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "\\U%08X", static_cast<unsigned>(c));
            out += buffer;
        }
    }
    return out + "\"";
}

// my-app becomes my_app; a leading digit may stay, since the result is put behind kRegistration_.
std::string CIdentifier(const std::string& name)
{
    std::string out;
    for (char c : name)
        out += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return out;
}

} // namespace

void EmitCpp(std::ostream& out, const std::vector<Resource>& resources, const std::string& moduleName,
             bool program, const std::string& scriptName)
{
    out << "// Compiled by quiltra-rc from " << scriptName << ". Generated; edit the script instead.\n"
        << "#include <platform/resources.h>\n\n"
        << "namespace {\n\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        const std::vector<std::uint8_t>& data = resources[i].data;
        out << "alignas(8) const BYTE kData" << i << "[] = {";
        // C++ has no arrays of length zero, so an empty resource gets a filler byte; its row still
        // states size 0.
        if (data.empty())
            out << "0";
        for (size_t k = 0; k < data.size(); ++k) {
            if (k % 20 == 0)
                out << "\n    ";
            out << static_cast<unsigned>(data[k]) << ',';
        }
        out << "\n};\n";
    }
    out << "\nconst platform::ResourceEntry kEntries[] = {\n";
    for (size_t i = 0; i < resources.size(); ++i) {
        const Resource& r = resources[i];
        out << "    {" << (r.type.isNumber ? r.type.number : 0) << ", "
            << (r.type.isNumber ? std::string("nullptr") : WideLiteral(r.type.text)) << ", "
            << (r.name.isNumber ? r.name.number : 0) << ", "
            << (r.name.isNumber ? std::string("nullptr") : WideLiteral(r.name.text)) << ", " << r.language
            << ", kData" << i << ", " << r.data.size() << "},\n";
    }
    // The table needs a filler row for the same reason; the count given to kModule stays 0.
    if (resources.empty())
        out << "    {0, nullptr, 0, nullptr, 0, nullptr, 0},\n";
    std::wstring wideName(moduleName.begin(), moduleName.end());
    out << "};\n\n"
        << "const platform::ResourceModuleInfo kModule = {" << WideLiteral(wideName) << ", "
        << (program ? "platform::ResourceModuleKind::Program" : "platform::ResourceModuleKind::Library")
        << ", "
        << "kEntries, " << resources.size() << "};\n\n"
        << "const platform::ResourceModuleRegistration kRegistration_" << CIdentifier(moduleName)
        << "(&kModule);\n\n"
        << "} // namespace\n";
}

} // namespace rc
