// The checks of a template's top and the resolution of its slots' source and bound texts into
// object indices. Problems are messages only; an unresolved link keeps -1.

#include "AttributeSource.h"
#include "TemplateXmlMessages.h"

#include <model/DOZ_ZevereDocumentTemplate.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZevereTemplateObject.h>
#include <qkernel/QKHelpers.h>

#include <vector>

using namespace zevere_xml;

// Needs the complete tree. It first checks the root's direct children, counting the views whose
// object type is 0 as edit views, and then resolves the slots even if those checks gave messages.
void DOZ_ZevereDocumentTemplate::translateLink2Data(DRMessageManager& messages, long level)
{
    DOZ_ZevereTemplateObject* root = getRootObject();
    if (root == nullptr)
        return;
    long editViews = 0;
    for (long i = 0; i < root->getChildNumber(); ++i) {
        DOZ_ZevereBasicObject* child = getObject(root->getChildIdx(i));
        if (child == nullptr || child->getType() != ZEVERE_TYPE_VIEW) {
            // A child index without an object has no line of its own, so the root's line is given
            // instead.
            Report(messages, level, kTemplateNeedsViews, child ? child->getLine() : root->getLine());
            continue;
        }
        if (child->getObjectType() == 0)
            ++editViews;
    }
    // No edit view and several edit views lead to the same message.
    if (editViews != 1)
        Report(messages, level, kOneEditView, root->getLine());
    translateLink2Data_4node(root, messages, level);
}

void DOZ_ZevereDocumentTemplate::translateLink2Data_4node(DOZ_ZevereBasicObject* object,
                                                          DRMessageManager& messages, long level)
{
    // Depth first in document order, with a stack of its own so that any depth of nesting is safe; a
    // walk never visits more objects than the template holds.
    std::vector<DOZ_ZevereBasicObject*> pending;
    if (object != nullptr)
        pending.push_back(object);
    // The counter also ends the walk if child lists form a loop, which would otherwise keep
    // refilling the stack.
    std::size_t visits = 0;
    while (!pending.empty() && visits++ <= size()) {
        DOZ_ZevereBasicObject* current = pending.back();
        pending.pop_back();
        if (current->getType() == ZEVERE_TYPE_SLOT)
            if (auto* slot = dynamic_cast<DOZ_ZevereObjectObject*>(current))
                translateLink2Data_4slot(slot, messages, level);
        // Children are pushed last to first because the stack hands back the newest entry. For
        // children 4 and 7, 7 is pushed before 4, so 4 is visited first.
        for (long i = current->getChildNumber() - 1; i >= 0; --i) {
            const long index = current->getChildIdx(i);
            if (index == 0)
                continue;
            if (DOZ_ZevereBasicObject* child = getObject(index))
                pending.push_back(child);
        }
    }
}

// Resolves the source first and the bound second. A source that fails ends the work on this slot,
// so its bound is then neither checked nor set.
void DOZ_ZevereDocumentTemplate::translateLink2Data_4slot(DOZ_ZevereObjectObject* slot,
                                                          DRMessageManager& messages, long level)
{
    if (slot == nullptr)
        return;
    const long line = slot->getLine();

    const std::wstring source = slot->getSrcStr();
    if (!source.empty()) {
        const long* index = m_varTable.is_find(source);
        if (index == nullptr) {
            Report(messages, level, kUnknownSource, line, source.c_str());
            return;
        }
        DOZ_ZevereBasicObject* page = getObject(*index);
        if (page == nullptr || page->getType() != ZEVERE_TYPE_PAGE) {
            Report(messages, level, kSourceNotPage, line);
            return;
        }
        DOZ_ZevereBasicObject* view = getParentViewObject(page);
        // Object type 0 marks the edit view, the same test that translateLink2Data uses for its
        // count.
        if (view == nullptr || view->getObjectType() != 0) {
            Report(messages, level, kSourceNotEdit, line);
            return;
        }
        slot->setSrc(*index);
    }

    // Counts the inscribed coordinates out of four. With none, the slot has its own position and
    // needs no bound. With one to three a message is given, but the bound is still resolved.
    const long inscribed = slot->getInscribedCoord();
    if (inscribed == 0)
        return;
    if (inscribed < 4)
        Report(messages, level, kPartlyInscribed, line);
    const std::wstring bound = slot->getBoundStr();
    if (bound.empty()) {
        Report(messages, level, kInscribedUnbound, line);
        return;
    }
    DOZ_ZevereBasicObject* page = getParentPageObject(slot);
    if (page == nullptr) {
        Report(messages, level, kBoundOffPage, line);
        return;
    }

    // The side or segment follows the last full stop; the name may hold full stops of its own.
    const std::size_t stop = bound.rfind(L'.');
    // For example, "a.b.2" gives the name "a.b" and the number 2, while "box" has no full stop and
    // gives "box" and 0.
    const std::wstring name = stop == std::wstring::npos ? bound : bound.substr(0, stop);
    slot->setBoundExt(stop == std::wstring::npos ? 0 : _qatol(bound.substr(stop + 1).c_str()));

    // The slot's own page supplies the front part, so a bound of "box.2" on page "p1" is looked up
    // as "p1.box".
    const std::wstring target = page->getID() + L"." + name;
    const long* index = m_varTable.is_find(target);
    if (index == nullptr) {
        Report(messages, level, kUnknownBound, line, target.c_str());
        return;
    }
    auto* shape = dynamic_cast<DOZ_ZevereObjectObject*>(getObject(*index));
    // The target must have no inscribed coordinates itself, so one slot cannot take its position
    // from another that is still waiting for its own.
    if (shape == nullptr || !shape->isGraphicsObject() || shape->getInscribedCoord() != 0) {
        Report(messages, level, kBadBoundTarget, line);
        return;
    }
    // Reached only when every check has passed. The side number was stored earlier and stays set
    // even if the target is refused.
    slot->setBound(*index);
}
