// The model's free functions around the process-wide collection.

#include <model/DOZ_ZevereDocumentCollection.h>

#include <model/DOZ_ZevereTemplateObject.h>

#include <algorithm>

DOZ_ZevereDocumentCollection& getDocumentCollection()
{
    // Built on first use, so other libraries' start-up code can reach it safely.
    static DOZ_ZevereDocumentCollection collection;
    return collection;
}

int Zevere_LoadDocumentCollection(const wchar_t* path)
{
    return getDocumentCollection().ReadFile(path);
}

void getDocumentCollectionGroups(CDSRArray<std::wstring>& groups)
{
    // The caller's array is emptied first, so the result never mixes with earlier content.
    groups.clear();
    for (DOZ_ZevereDocumentTemplate* t : getDocumentCollection()) {
        DOZ_ZevereTemplateObject* root = t ? t->getRootObject() : nullptr;
        if (root == nullptr || root->getVisible() == 0)
            continue;
        std::wstring group = root->getGroup();
        // A group is added when first met, which keeps the order of the collection: templates in
        // groups B, A, B give B, A. Templates without a root or with visibility 0 add nothing.
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.Add(group);
    }
}

void getTemplatesByGroup(const wchar_t* group, CDSRArray<std::wstring>& ids, CDSRArray<std::wstring>& names,
                         CDSRArray<std::wstring>& tips)
{
    ids.clear();
    names.clear();
    tips.clear();
    // A null group is treated as the empty one and so finds the templates whose group is empty.
    const std::wstring wanted = group ? group : L"";
    for (DOZ_ZevereDocumentTemplate* t : getDocumentCollection()) {
        DOZ_ZevereTemplateObject* root = t ? t->getRootObject() : nullptr;
        if (root == nullptr || root->getVisible() == 0 || root->getGroup() != wanted)
            continue;
        // The three arrays grow together, so one index addresses the identifier, name and tip of
        // the same template.
        ids.Add(root->getID());
        names.Add(root->getName());
        tips.Add(root->getTip());
    }
}
