/*
 * Puts objects into a DOZ_ZevereDocumentTemplate by hand: small factories allocate an object with
 * its type, and AddObject links it into the tree, so a parent must be added before its children.
 * FillSample relies on that order and hands back the indices in a SampleIndex, because later
 * objects refer to earlier ones by index, as the slot does to the edit page and the circle. The
 * template passed in must already hold its root at index 1, as a newly constructed one does.
 * NewSample runs the same steps on a template from the heap.
 */
#pragma once
// Builds templates through the classes' own operations, the way the template reader fills them.

#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <string>

// Adds the object under the parent and enters its identifier; returns its index.
inline long AddObject(DOZ_ZevereDocumentTemplate& t, DOZ_ZevereBasicObject* object, long parent,
                      const std::wstring& id)
{
    // In a new template the placeholder has index 0 and the root index 1, so the first object
    // added here gets 2.
    const long index = long(t.Add(object));
    object->setParent(parent);
    object->setID(id);
    // The parent index and the parent's child list are separate records, so both are written. The
    // parent is dereferenced without a check and must be a valid index of t.
    t.getObject(parent)->addChild(index);
    // Assignment replaces an existing entry, so a second object with the same identifier takes
    // over the name while both stay in the array.
    t.getVarTable()[id] = index;
    return index;
}

inline DOZ_ZevereBasicObject* NewView(bool edit)
{
    auto* v = new DOZ_ZevereBasicObject(ZEVERE_TYPE_VIEW);
    // 0 is the edit kind and 1 the output kind, which is also the default; the XML tests expect 0
    // for type="edit" and 1 for "Edit".
    v->setObjectType(edit ? 0 : 1);
    return v;
}

inline DOZ_ZevereBasicObject* NewOption()
{
    return new DOZ_ZevereBasicObject(ZEVERE_TYPE_OPTION);
}

inline DOZ_ZevereObjectObject* NewShape(long type)
{
    auto* s = new DOZ_ZevereObjectObject();
    // The default constructor leaves the type unknown, so it has to be set here.
    s->setType(type);
    return s;
}

// Indices of the sample template.
struct SampleIndex
{
    long editView, option, editPage, outputView, outputPage, circle, slot;
};

// A root, an edit view with one option and page, and an output view whose page carries a segmented
// ring and a slot bound to it. Every field holds a value other than its default.
inline SampleIndex FillSample(DOZ_ZevereDocumentTemplate& t, const std::wstring& id,
                              const std::wstring& group)
{
    // Zeroed first, so an index reads 0, the placeholder, until its object has been added.
    SampleIndex ix{};
    t.setTemplateNo(3);
    auto* root = t.getRootObject();
    root->setID(id);
    root->setGroup(group);
    root->setName(L"Name of " + id);
    root->setTip(L"Tip of " + id);
    root->setImage(L"images\\" + id + L".png");
    // The last character takes two units where wchar_t has 16 bits, so the length of this text
    // depends on the platform.
    root->setImageTitle(L"Title \u00e4\u20ac\U0001F600");
    root->setImageGroup(L"pictures");
    root->setLeftMargin(10.5);
    root->setTopMargin(11.25);
    root->setRightMargin(12.0);
    root->setBottomMargin(13.75);
    // Setting the landscape flag directly does not turn the size, so the root stays 297 wide and
    // 420 high.
    root->setSize(297, 420);
    root->getFlag().set(ZEVERE_FLAG_LANDSCAPE);
    root->setLine(2);

    ix.editView = AddObject(t, NewView(true), 1, L"e");
    t.getObject(ix.editView)->setMaxScale(2.5);
    t.getObject(ix.editView)->setName(L"Input");
    ix.option = AddObject(t, NewOption(), ix.editView, L"e.o1");
    t.getObject(ix.option)->setFilterMenu(L"filter");
    t.getObject(ix.option)->setFilterDisable(4);
    t.getObject(ix.option)->setVisible(0);
    auto* editPage = new DOZ_ZeverePageObject();
    editPage->setInitialStringValue(L"<math><mn>1</mn></math>");
    // Identifiers are passed in full: view e, option o1 and page p give e.o1.p, the form the
    // reader composes.
    ix.editPage = AddObject(t, editPage, ix.option, L"e.o1.p");

    ix.outputView = AddObject(t, NewView(false), 1, L"v");
    t.getObject(ix.outputView)->getFlag().set(ZEVERE_FLAG_MIRRORING);
    ix.outputPage = AddObject(t, new DOZ_ZeverePageObject(), ix.outputView, L"v.p1");

    auto* circle = NewShape(ZEVERE_TYPE_CIRCLE);
    circle->setLeft(10.0);
    circle->setTop(10.0);
    circle->setRight(30.0);
    circle->setBottom(30.0);
    circle->setCut(0.5);
    circle->setStartAngle(15.0);
    circle->setSegmentAngle(90.0);
    circle->setSegmentNumber(4);
    circle->setColor(0x00FF0000);
    circle->setBkColor(0x00FFFFFF);
    circle->setWidth(2.5);
    // The geometry from here on is entered by hand, not calculated from the edges: the inner
    // corners span 12.5 to 27.5, half of which is 7.5, next to an inner radius of 5.
    circle->setCentre(JPoint(20.0, 20.0));
    circle->setCorner1(JPoint(10.0, 10.0));
    circle->setCorner2(JPoint(30.0, 30.0));
    circle->setInnerCorner1(JPoint(12.5, 12.5));
    circle->setInnerCorner2(JPoint(27.5, 27.5));
    circle->setRadius(JPoint(10.0, 10.0));
    circle->setInnerRadius(JPoint(5.0, 5.0));
    circle->setWedgeFactor(2.0);
    circle->setWedgeHalfWidth(0.125);
    circle->setWedgeDepth(7.75);
    // Four segments go with five entries, the count the reader also produces for number="4". The
    // last pass, k = 4, stores (4, 4.5, -4, 0.004) and (0, 0, 8, -12).
    for (int k = 0; k < 5; ++k) {
        circle->getSegmentLines().push_back(JPoint2(k, k + 0.5, -k, 1e-3 * k));
        circle->getSegmentBounds().push_back(JPoint2(0, 0, k * 2.0, -k * 3.0));
    }
    ix.circle = AddObject(t, circle, ix.outputPage, L"v.p1.c");

    auto* slot = NewShape(ZEVERE_TYPE_SLOT);
    // A new shape holds two points, so index 2 appends a third one.
    slot->setPoint(2, ZEVERE_PT_LINETO, 40.0, 45.0);
    // The closing bit goes onto the last point, so this must follow setPoint; the type 2 becomes
    // 3.
    slot->readAttr_CloseFigure();
    // The edit page and the circle were added above, so their indices are final by now.
    slot->setSrc(ix.editPage);
    slot->setBound(ix.circle);
    slot->setBoundExt(3);
    slot->setLeftMargin(1.0);
    slot->setTopMargin(2.0);
    slot->setRightMargin(3.0);
    slot->setBottomMargin(4.0);
    slot->setSrcStr(L"e.o1.p");
    // The texts are stored beside the indices set above; nothing here derives one from the other.
    slot->setBoundStr(L"c:3");
    slot->getFlag().set(ZEVERE_FLAG_BOUND_SQUARE | ZEVERE_FLAG_ROTATING);
    ix.slot = AddObject(t, slot, ix.outputPage, L"v.p1.s");
    // The template holds this same object, so a change made after adding it still reaches the
    // sample.
    slot->setLine(42);
    return ix;
}

// The caller gets a plain pointer, which can be handed to a collection's Add.
inline DOZ_ZevereDocumentTemplate* NewSample(const std::wstring& id, const std::wstring& group)
{
    auto* t = new DOZ_ZevereDocumentTemplate();
    FillSample(*t, id, group);
    return t;
}
