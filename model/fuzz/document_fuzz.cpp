// Fuzzes the document reader with file bytes as it reads them from disk: UTF-16LE after its signature,
// else the 8-bit code page. The documents are read against shipped templates. Besides crashes and
// sanitizer findings it checks that a document that was read writes text that reads back, and that
// saving and reading again gives the same text from the first save on.

#include "FuzzSupport.h"

#include <model/DOZ_ZevereDocumentData.h>

#include <platform/SettingsLocation.h>
#include <platform/textcodec.h>
#include <qkernel/QKHelpers.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

DOZ_ZevereDocumentCollection* g_collection = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::SetSettingsFolders(L"/dev/null/quiltra-fuzz", L"/dev/null/quiltra-fuzz");
    static DOZ_ZevereDocumentCollection collection;
    DRMessageManager messages;
    for (const char* name : {"square9.xml", "domino12.xml", "hexagon24.xml"}) {
        const std::string path = std::string(QUILTRA_SOURCE_DIR) + "/data/templates/" + name;
        Require(collection.AddTemplate(platform::WideFromUtf8(path).c_str(), messages, 0) == 0);
    }
    g_collection = &collection;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::wstring text;
    data_to_str(data, size, text);

    DRMessageManager messages;
    DOZ_ZevereDocumentData document;
    const int result = document.SetXML(text.c_str(), g_collection, messages, 0);
    for (long i = 0; i < messages.getCount(); ++i)
        (void)messages.getFormatedText(i);
    Require(result == 0 || result == -1);
    if (result != 0)
        return 0;

    std::wstring once;
    Require(document.GetXML(once, g_collection, messages, 0) == 0);
    DOZ_ZevereDocumentData back;
    DRMessageManager again;
    Require(back.SetXML(once.c_str(), g_collection, again, 0) == 0);
    Require(back.size() == document.size() && back.getTemplateID() == document.getTemplateID());
    std::wstring twice;
    Require(back.GetXML(twice, g_collection, again, 0) == 0);
    if (twice != once) {
        // Where the two saves part, so that a finding says what changed.
        std::size_t at = 0;
        while (at < once.size() && at < twice.size() && once[at] == twice[at])
            ++at;
        const std::size_t from = at > 400 ? at - 400 : 0;
        auto show = [&](const char* which, const std::wstring& text) {
            std::fprintf(stderr, "%s...", which);
            for (wchar_t c : text.substr(from, 500))
                if (c >= 0x20 && c < 0x7F)
                    std::fputc(static_cast<char>(c), stderr);
                else
                    std::fprintf(stderr, "\\u{%lx}", static_cast<unsigned long>(c));
            std::fputc('\n', stderr);
        };
        show("first save:  ", once);
        show("second save: ", twice);
    }
    Require(twice == once);
    return 0;
}
