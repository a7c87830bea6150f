// Lookups of templates and of the collection, and the free functions the program lists templates by.

#include <model/DOZ_ZevereDocumentCollection.h>

#include "support/TemplateBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(DocumentTemplate, NewTemplateHoldsPlaceholderAndRoot)
{
    DOZ_ZevereDocumentTemplate t;
    ASSERT_EQ(t.ArrayDim(), 2u);
    EXPECT_EQ(t.getObject(0)->getType(), ZEVERE_TYPE_NONE);
    ASSERT_NE(t.getRootObject(), nullptr);
    EXPECT_EQ(t.getRootObject(), t.getObject(1));
    EXPECT_EQ(t.getTemplateNo(), 0);
    EXPECT_TRUE(t.getVarTable().empty());
    EXPECT_EQ(t.getObject(-1), nullptr);
    EXPECT_EQ(t.getObject(2), nullptr);
}

TEST(DocumentTemplate, FlushEmptiesObjectsAndTableButNotTheAttributeMap)
{
    DOZ_ZevereDocumentTemplate t;
    FillSample(t, L"t", L"g");
    t.getApplyAttrMap()[L"color"] = L"red";
    t.Flush();
    EXPECT_EQ(t.ArrayDim(), 0u);
    EXPECT_EQ(t.getRootObject(), nullptr);
    EXPECT_EQ(t.getObject(0), nullptr);
    EXPECT_TRUE(t.getVarTable().empty());
    EXPECT_EQ(t.getApplyAttrMap().size(), 1u);
    EXPECT_EQ(t.getTemplateDescr(), L"");
    EXPECT_EQ(t.getEditView(), nullptr);
}

TEST(DocumentTemplate, RootMustBeATemplateObject)
{
    DOZ_ZevereDocumentTemplate t;
    t.getObject(1)->setType(ZEVERE_TYPE_VIEW);
    EXPECT_EQ(t.getRootObject(), nullptr);
}

TEST(DocumentTemplate, LookupByIdentifierAndParents)
{
    DOZ_ZevereDocumentTemplate t;
    SampleIndex ix = FillSample(t, L"t", L"g");
    EXPECT_EQ(t.getObjectByID(L"v.p1.s"), t.getObject(ix.slot));
    EXPECT_EQ(t.getObjectByID(L"V.P1.S"), nullptr); // exact comparison
    EXPECT_EQ(t.getObjectByID(L"nothing"), nullptr);
    EXPECT_EQ(t.getParent4Object(ix.slot), t.getObject(ix.outputPage));
    EXPECT_EQ(t.getParent4Object(99), nullptr);
    EXPECT_EQ(t.getParent4Object(-1), nullptr);

    DOZ_ZevereBasicObject* slot = t.getObject(ix.slot);
    EXPECT_EQ(t.getParentPageObject(slot), t.getObject(ix.outputPage));
    EXPECT_EQ(t.getParentViewObject(slot), t.getObject(ix.outputView));
    // Through an option.
    EXPECT_EQ(t.getParentViewObject(t.getObject(ix.editPage)), t.getObject(ix.editView));
    EXPECT_EQ(t.getParentPageObject(t.getObject(ix.editPage)), t.getObject(ix.editPage));
    EXPECT_EQ(t.getParentViewObject(t.getObject(ix.outputView)), t.getObject(ix.outputView));
    EXPECT_EQ(t.getParentViewObject(t.getRootObject()), nullptr);
    EXPECT_EQ(t.getParentPageObject(t.getObject(ix.option)), nullptr);
    EXPECT_EQ(t.getParentPageObject(nullptr), nullptr);

    // A parent index that gives no object ends the walk.
    t.getObject(ix.outputPage)->setType(ZEVERE_TYPE_OPTION);
    t.getObject(ix.outputPage)->setParent(500);
    EXPECT_EQ(t.getParentViewObject(slot), nullptr);
}

TEST(DocumentTemplate, ParentWalkEndsOnALoopBuiltInMemory)
{
    DOZ_ZevereDocumentTemplate t;
    SampleIndex ix = FillSample(t, L"t", L"g");
    t.getObject(ix.outputView)->setType(ZEVERE_TYPE_OPTION);
    t.getObject(ix.outputView)->setParent(ix.slot);
    EXPECT_EQ(t.getParentViewObject(t.getObject(ix.slot)), nullptr);
}

TEST(DocumentTemplate, EditViewIsTheFirstChildViewOfObjectTypeZero)
{
    DOZ_ZevereDocumentTemplate t;
    long output = AddObject(t, NewView(false), 1, L"out");
    long edit = AddObject(t, NewView(true), 1, L"in");
    AddObject(t, NewView(true), 1, L"in2");
    EXPECT_EQ(t.getEditView(), t.getObject(edit));
    (void)output;

    DOZ_ZevereDocumentTemplate none;
    AddObject(none, NewView(false), 1, L"out");
    AddObject(none, NewOption(), 1, L"opt"); // ObjectType 0 but not a view
    none.getObject(3)->setObjectType(0);
    EXPECT_EQ(none.getEditView(), nullptr);
}

TEST(DocumentTemplate, Description)
{
    DOZ_ZevereDocumentTemplate t;
    t.getRootObject()->setID(L"t1");
    t.getRootObject()->setTip(L"x");
    EXPECT_EQ(t.getTemplateDescr(), L"t1: x\r\n");
}

namespace {

DOZ_ZevereDocumentTemplate* NewRoot(const std::wstring& id, const std::wstring& group, long visible,
                                    const std::wstring& tip = L"")
{
    auto* t = new DOZ_ZevereDocumentTemplate();
    t->getRootObject()->setID(id);
    t->getRootObject()->setGroup(group);
    t->getRootObject()->setVisible(visible);
    t->getRootObject()->setName(L"N" + id);
    t->getRootObject()->setTip(tip.empty() ? L"T" + id : tip);
    return t;
}

} // namespace

TEST(DocumentCollection, LookupsSkipTemplatesWithoutRootAndNullEntries)
{
    DOZ_ZevereDocumentCollection c;
    auto* rootless = new DOZ_ZevereDocumentTemplate();
    rootless->Flush();
    c.Add(rootless);
    c.Add(nullptr);
    auto* first = NewRoot(L"same", L"g", 1);
    auto* second = NewRoot(L"same", L"g", 1);
    c.Add(first);
    c.Add(second);

    EXPECT_EQ(c.getDocumentTemplate(L"same"), first);
    EXPECT_EQ(c.getDocumentTemplateIdx(second), 2);
    EXPECT_EQ(c.getDocumentTemplateIdx(rootless), -1);
    EXPECT_EQ(c.getDocumentTemplateIdx(nullptr), -1);
    EXPECT_EQ(c.getDocumentTemplate(L"other"), nullptr);
    EXPECT_EQ(c.getDocumentTemplate(-1), nullptr);
    EXPECT_EQ(c.getDocumentTemplate(long(c.ArrayDim())), nullptr);
    EXPECT_EQ(c.getDocumentTemplate(1), nullptr);
    EXPECT_EQ(c.getDocumentTemplate(3), second);
    EXPECT_EQ(c.getRootObject(long(c.ArrayDim())), nullptr);
    EXPECT_EQ(c.getRootObject(1), nullptr);
    EXPECT_EQ(c.getRootObject(0), nullptr);
    EXPECT_EQ(c.getRootObject(L"same"), first->getRootObject());
    EXPECT_EQ(c.getObject(3, 1), second->getRootObject());
    EXPECT_EQ(c.getObject(1, 1), nullptr);
    EXPECT_EQ(c.getObject(9, 1), nullptr);
    EXPECT_EQ(c.getObject(2, 9), nullptr);
}

TEST(DocumentCollection, DescriptionJoinsTemplates)
{
    DOZ_ZevereDocumentCollection c;
    c.Add(NewRoot(L"t1", L"g", 1, L"x"));
    c.Add(nullptr);
    c.Add(NewRoot(L"t2", L"g", 1, L"y"));
    EXPECT_EQ(c.getTemplateDescr(), L"t1: x\r\nt2: y\r\n");
}

TEST(DocumentCollection, FlushDeletesEveryTemplate)
{
    DOZ_ZevereDocumentCollection c;
    c.Add(NewSample(L"a", L"g"));
    c.Add(NewSample(L"b", L"g"));
    c.Flush();
    EXPECT_EQ(c.ArrayDim(), 0u);
}

class ProcessCollection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DOZ_ZevereDocumentCollection& c = getDocumentCollection();
        c.Flush();
        c.Add(NewRoot(L"a", L"g1", 1));
        c.Add(NewRoot(L"b", L"g2", 1));
        auto* rootless = new DOZ_ZevereDocumentTemplate();
        rootless->Flush();
        c.Add(rootless);
        c.Add(NewRoot(L"c", L"g1", 1));
        c.Add(NewRoot(L"d", L"g3", 0));
        c.Add(NewRoot(L"e", L"G1", 1));
    }
    void TearDown() override { getDocumentCollection().Flush(); }
};

TEST_F(ProcessCollection, GroupsOfVisibleTemplatesInOrderOfFirstAppearance)
{
    CDSRArray<std::wstring> groups;
    groups.Add(L"stale");
    getDocumentCollectionGroups(groups);
    EXPECT_EQ(std::vector<std::wstring>(groups.begin(), groups.end()),
              (std::vector<std::wstring>{L"g1", L"g2", L"G1"}));
}

TEST_F(ProcessCollection, TemplatesByGroup)
{
    CDSRArray<std::wstring> ids, names, tips;
    ids.Add(L"stale");
    getTemplatesByGroup(L"g1", ids, names, tips);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], L"a");
    EXPECT_EQ(ids[1], L"c");
    EXPECT_EQ(names[1], L"Nc");
    EXPECT_EQ(tips[0], L"Ta");

    getTemplatesByGroup(L"g3", ids, names, tips); // hidden
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(names.empty());
    EXPECT_TRUE(tips.empty());
}

TEST_F(ProcessCollection, GetDocumentCollectionIsOneObject)
{
    EXPECT_EQ(&getDocumentCollection(), &getDocumentCollection());
    EXPECT_EQ(getDocumentCollection().ArrayDim(), 6u);
}
