/*
 * Builds the surroundings the program's tests run in. Template descriptions are turned into XML
 * text, compiled by the kernel's XML reader and added to the process-wide collection, so a test
 * passes through the same parsing as a template file's text would. The temporary folder owns its
 * directory for the object's lifetime, and the byte helpers take the wide paths it hands out and
 * convert them to UTF-8 for the standard streams.
 */
#include "AppTestSupport.h"

#include <ctrlkit/CCtrlkitApp.h>
#include <model/DOZ_ZevereDocumentCollection.h>
#include <platform/textcodec.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/LS_CompileXML.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

void EnsureLibrariesStarted()
{
    // A function-local static is initialised on the first call only, so later calls cost nothing
    // and do not start the library again.
    static const bool started = CtrlkitApp().InitInstance() != FALSE;
    (void)started;
}

// Values are inserted without escaping, so ids, names and tips must not contain quotes, ampersands
// or angle brackets.
std::wstring TemplateXml(const TemplateDesc& desc)
{
    std::wostringstream xml;
    const std::wstring title = desc.imageTitle.empty() ? L"images\\" + desc.id + L".bmp" : desc.imageTitle;
    const std::wstring group = desc.imageGroup.empty() ? L"images\\group-" + desc.group + L".bmp" : desc.imageGroup;
    xml << L"<?xml version=\"1.0\"?>\n<template id=\"" << desc.id << L"\" group=\"" << desc.group << L"\" name=\""
        << desc.name << L"\" tip=\"" << desc.tip << L"\" size=\"A4\" orientation=\"portrait\""
        << L" image-title=\"" << title << L"\" image-group=\"" << group << L"\""
        << (desc.visible ? L"" : L" visible=\"no\"") << L">\n";
    xml << L"  <view id=\"edit\" type=\"edit\" name=\"Expressions\">\n";
    // With pairs 2 this writes the options o1 and o2. The page ids a and b repeat and are told
    // apart by their option.
    for (int p = 1; p <= desc.pairs; ++p) {
        xml << L"    <option id=\"o" << p << L"\" name=\"Pair " << p << L"\">\n"
            << L"      <page id=\"a\" name=\"Question " << p << L"\"/>\n"
            << L"      <page id=\"b\" name=\"Answer " << p << L"\"/>\n"
            << L"    </option>\n";
    }
    xml << L"  </view>\n  <view id=\"sheet\" name=\"Worksheet\">\n    <page id=\"p\" name=\"Worksheet\"/>\n"
        << L"  </view>\n</template>\n";
    return xml.str();
}

// A failed ASSERT leaves only this function; the calling test carries on with the templates added
// so far.
void UseCollection(const std::vector<TemplateDesc>& templates)
{
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    collection.Flush();
    for (const TemplateDesc& desc : templates) {
        DRMessageManager messages;
        AST_TXML_Node* parsed = nullptr;
        const std::wstring xml = TemplateXml(desc);
        ASSERT_EQ(LS_CompileXML(L"test.xml", xml.c_str(), parsed, messages, 0), 0) << platform::Utf8FromWide(desc.id);
        // Takes over the parsed tree and frees it at the end of each round.
        std::unique_ptr<AST_TXML_Node> tree(parsed);
        ASSERT_EQ(collection.AddTemplate(tree.get(), messages, 0), 0);
        // Messages fail the test even when both calls returned 0.
        for (long i = 0; i < messages.getCount(); ++i)
            ADD_FAILURE() << platform::Utf8FromWide(messages.getFormatedText(i).GetString());
    }
}

ScopedTempFolder::ScopedTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quiltra-app-XXXXXX").string();
    // mkdtemp fills in the X characters in place; m_folder stays empty if it fails, and the
    // destructor then removes nothing.
    if (::mkdtemp(pattern.data()))
        m_folder = pattern;
}

ScopedTempFolder::~ScopedTempFolder()
{
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ignored);
}

std::wstring ScopedTempFolder::Path(const std::wstring& name) const
{
    return platform::WideFromUtf8(m_folder) + L"/" + name;
}

// A file that cannot be opened gives an empty string, just like an empty file.
std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(platform::Utf8FromWide(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(platform::Utf8FromWide(path), std::ios::binary);
    out << bytes;
}

bool FileExists(const std::wstring& path)
{
    return std::filesystem::exists(platform::Utf8FromWide(path));
}
