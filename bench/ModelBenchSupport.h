#pragma once
// What the model's drawing benchmarks share: where the shipped data is, and a template's output pages.

#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace benchsupport {

// The source tree (QUILTRA_SOURCE_DIR when set: a cached build may record this file's path relative).
inline std::filesystem::path SourceDir()
{
    if (const char* dir = std::getenv("QUILTRA_SOURCE_DIR"))
        return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path();
}

// The pages of every view but the edit view, in the template's order.
inline std::vector<DOZ_ZeverePageObject*> OutputPages(DOZ_ZevereDocumentTemplate& t)
{
    std::vector<DOZ_ZeverePageObject*> pages;
    DOZ_ZevereBasicObject* root = t.getRootObject();
    for (long v = 0; v < root->getChildNumber(); ++v) {
        DOZ_ZevereBasicObject* view = t.getObject(root->getChildIdx(v));
        if (!view || view->getType() != ZEVERE_TYPE_VIEW || view->getObjectType() == 0)
            continue;
        for (long p = 0; p < view->getChildNumber(); ++p)
            if (auto* page = dynamic_cast<DOZ_ZeverePageObject*>(t.getObject(view->getChildIdx(p)));
                page && page->getType() == ZEVERE_TYPE_PAGE)
                pages.push_back(page);
    }
    return pages;
}

} // namespace benchsupport
