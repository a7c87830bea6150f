// printDump of templates and of the collection.

#include "DumpFormat.h"

#include <model/DOZ_ZevereDocumentCollection.h>

using namespace ZevereDump;

void DOZ_ZevereDocumentTemplate::printDump(std::wstring& out)
{
    // The text is appended and what out already holds stays, which lets the collection gather all
    // its templates in one string.
    out += L"Variable table\r\n";
    for (const auto& [id, index] : m_varTable)
        out += id + L" => object #" + decimal(index) + L"\r\n";
    out += L"Objects collection\r\n";
    for (std::size_t i = 0; i < size(); ++i) {
        DOZ_ZevereBasicObject* object = data()[i];
        if (object == nullptr)
            continue;
        // The number is the position in the collection with null entries counted, so a gap in the
        // numbering shows an empty place.
        out += L"Object #" + decimal(long(i)) + L"\r\n";
        object->printDump(out);
    }
}

void DOZ_ZevereDocumentCollection::printDump(std::wstring& out)
{
    for (DOZ_ZevereDocumentTemplate* t : *this) {
        if (t == nullptr)
            continue;
        out += t->getTemplateDescr();
        t->printDump(out);
    }
}
