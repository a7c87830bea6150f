// Reading documents back: round trips in both encodings with every field and cell, the reader's rules
// for attributes, pairs and positions, damaged documents, and documents of the shipped templates.

#include "support/TemplateBuilder.h"

#include <model/DOZ_ZevereDocumentData.h>

#include <platform/paths.h>
#include <qkernel/CQdeImage.h>
#include <qkernel/CQdeRecordingEngine.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/LS_CompileXML.h>
#include <qkernel/QdeStartup.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const wchar_t* const kNoTemplate =
    L"Document must have \"template\" tag with non-empty \"id\" attribute that "
    L"contains identifier of the existing document template";

// Two pairs: two pages, then a page, a shape and a page (a gap at position 1).
DOZ_ZevereDocumentTemplate* NewSmallTemplate(const std::wstring& id)
{
    auto* t = new DOZ_ZevereDocumentTemplate();
    auto* root = t->getRootObject();
    root->setID(id);
    root->setLeftMargin(5.0);
    root->setTopMargin(6.0);
    root->setRightMargin(7.0);
    root->setBottomMargin(8.0);
    const long edit = AddObject(*t, NewView(true), 1, L"e");
    const long o0 = AddObject(*t, NewOption(), edit, L"e.a");
    auto* first = new DOZ_ZeverePageObject();
    first->setInitialStringValue(L"<math><mn>0</mn></math>");
    AddObject(*t, first, o0, L"e.a.1");
    AddObject(*t, new DOZ_ZeverePageObject(), o0, L"e.a.2");
    const long o1 = AddObject(*t, NewOption(), edit, L"e.b");
    AddObject(*t, new DOZ_ZeverePageObject(), o1, L"e.b.1");
    AddObject(*t, NewShape(ZEVERE_TYPE_LINE), o1, L"e.b.line");
    auto* third = new DOZ_ZeverePageObject();
    third->setInitialStringValue(L"<math><mn>9</mn></math>");
    AddObject(*t, third, o1, L"e.b.3");
    return t;
}

std::wstring Canonical(const std::wstring& text)
{
    DOZ_ZevereDocumentDataRecord cell;
    cell.setMMLText(text);
    return cell.getMMLText();
}

std::string ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

std::wstring Wide(const fs::path& p)
{
    return platform::WidePath(p.string());
}

// Every field of two documents, cell by cell.
void ExpectSameDocument(DOZ_ZevereDocumentData& a, DOZ_ZevereDocumentData& b)
{
    EXPECT_EQ(a.getTemplateID(), b.getTemplateID());
    EXPECT_EQ(a.getAuthor(), b.getAuthor());
    EXPECT_EQ(a.getInstitution(), b.getInstitution());
    EXPECT_EQ(a.getComments(), b.getComments());
    EXPECT_EQ(a.getBackground(), b.getBackground());
    EXPECT_EQ(a.getLeftMargin(), b.getLeftMargin());
    EXPECT_EQ(a.getTopMargin(), b.getTopMargin());
    EXPECT_EQ(a.getRightMargin(), b.getRightMargin());
    EXPECT_EQ(a.getBottomMargin(), b.getBottomMargin());
    EXPECT_EQ(a.getWidth(), b.getWidth());
    EXPECT_EQ(a.getHeight(), b.getHeight());
    EXPECT_EQ(a.getFlag().get(), b.getFlag().get());
    EXPECT_EQ(a.getScale(), b.getScale());
    EXPECT_STREQ(a.getActiveView(), b.getActiveView());
    for (const wchar_t* view : {L"v1", L"v2", L"v3", L"v\u00e4"}) {
        if (a.getActiveOption(view) == nullptr)
            EXPECT_EQ(b.getActiveOption(view), nullptr);
        else if (b.getActiveOption(view) == nullptr)
            ADD_FAILURE() << "no active option";
        else
            EXPECT_STREQ(a.getActiveOption(view), b.getActiveOption(view));
    }
    // Whatever a file holds, the two write the same.
    DRMessageManager messages;
    std::wstring textA, textB;
    a.GetXML(textA, nullptr, messages, 0);
    b.GetXML(textB, nullptr, messages, 0);
    EXPECT_EQ(textA, textB);
    ASSERT_EQ(a.ArrayDim(), b.ArrayDim());
    for (unsigned i = 0; i < a.ArrayDim(); ++i) {
        EXPECT_EQ(a[i].getMMLText(), b[i].getMMLText()) << "cell " << i;
        EXPECT_EQ(a[i].getIsImage(), b[i].getIsImage()) << "cell " << i;
        EXPECT_EQ(a[i].getOptionNo(), b[i].getOptionNo());
        EXPECT_EQ(a[i].getPageNo(), b[i].getPageNo());
        EXPECT_EQ(a[i].getPageIDX(), b[i].getPageIDX());
    }
}

class DocumentXmlReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        collection.Add(NewSmallTemplate(L"small"));
        collection.Add(NewSmallTemplate(L"other"));
        dir = fs::temp_directory_path() / ("quiltra-docread-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A document of the small template with every field set away from what Create gives.
    void Fill(DOZ_ZevereDocumentData& d)
    {
        ASSERT_EQ(d.Create(collection.getDocumentTemplate(std::wstring(L"small"))), 0);
        d.setAuthor(L"Ann & Bob <co> 'q' \"d\"");
        d.setInstitution(L"\u00c9cole \u2014 \u03a9\u4e2d \U0001F600");
        d.setComments(L"  first line\r\nsecond  line\n\n\tindented\r\nlast  ");
        d.setBackground(L"images\\back ground.png");
        d.setLeftMargin(12.25);
        d.setTopMargin(0.5);
        d.setRightMargin(-3.75);
        d.setBottomMargin(100.0);
        d.setWidth(420);
        d.setHeight(-594);
        d.getFlag().set(ZEVERE_DOC_LANDSCAPE);
        d.setScaleFlag(ZEVERE_DOC_ZOOM_SCALE);
        d.setScale(3.25);
        d.setActiveView(L"v\u00e4");
        d.setActiveOption(L"v2", L"v2.o&1");
        d.setActiveOption(L"v1", L"v1.o\u03a9");
        d.setMMLData(L"<math><mfrac><mn>1</mn><mi>\u03c0</mi></mfrac></math>", 0, 0);
        d.setMMLData(L"<math><msup><mi>x</mi><mn>2</mn></msup><mo>&lt;</mo><mtext>a &amp; b</mtext></math>",
                     0, 1);
        d.setMMLData(L"<math><mn>1</mn><mo>+</mo><mn>1</mn></math>", 1, 0);
        d.setMMLData(L"<math><mi>y</mi></math>", 1, 2);
        d[unsigned(d.getDataIdx(1, 0))].setIsImage(1);
    }

    DOZ_ZevereDocumentCollection collection;
    DRMessageManager messages;
    fs::path dir;
};

TEST_F(DocumentXmlReader, RoundTripsInBothEncodingsKeepEveryFieldAndCell)
{
    DOZ_ZevereDocumentData d;
    Fill(d);
    for (int encoding : {0, 1}) {
        SCOPED_TRACE(encoding);
        const fs::path p = dir / (encoding ? "doc.zare" : "doc.qjsw");
        ASSERT_EQ(d.StoreXML(Wide(p).c_str(), &collection, messages, 0, encoding), 0);
        const std::string bytes = ReadBytes(p);
        EXPECT_EQ(bytes.compare(0, 2, "\xFF\xFE") == 0, encoding == 0);
        if (encoding == 1) {
            EXPECT_EQ(bytes.find('?'), std::string::npos); // nothing became a question mark
        }

        DOZ_ZevereDocumentData back;
        ASSERT_EQ(back.LoadXML(Wide(p).c_str(), &collection, messages, 0), 0);
        ExpectSameDocument(d, back);
        EXPECT_EQ(back.getMMLData(1, 2), Canonical(L"<math><mi>y</mi></math>")); // after the gap
        EXPECT_EQ(back.getComments(), L"  first line\r\nsecond  line\n\n\tindented\r\nlast  ");
        EXPECT_EQ(messages.getCount(), 0) << std::string(ReadBytes(p));
    }
    std::wstring text;
    ASSERT_EQ(d.GetXML(text, &collection, messages, 0), 0);
    DOZ_ZevereDocumentData fromText;
    ASSERT_EQ(fromText.SetXML(text.c_str(), &collection, messages, 0), 0);
    ExpectSameDocument(d, fromText);
}

TEST_F(DocumentXmlReader, ZoomModesRoundTrip)
{
    DOZ_ZevereDocumentData d;
    Fill(d);
    for (long mode : {ZEVERE_DOC_ZOOM_FIT_PAGE, ZEVERE_DOC_ZOOM_FIT_WIDTH, ZEVERE_DOC_ZOOM_SCALE}) {
        d.setScaleFlag(mode);
        d.setScale(mode == ZEVERE_DOC_ZOOM_SCALE ? 0.75 : 1.0);
        std::wstring text;
        d.GetXML(text, &collection, messages, 0);
        DOZ_ZevereDocumentData back;
        ASSERT_EQ(back.SetXML(text.c_str(), &collection, messages, 0), 0);
        EXPECT_EQ(back.getFlag().get(), d.getFlag().get());
        EXPECT_EQ(back.getScale(), d.getScale());
    }
}

TEST_F(DocumentXmlReader, ImageCellsReadBackAsWritten)
{
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(collection.getDocumentTemplate(std::wstring(L"small"))), 0);
    // An image given as a file name, as expression libraries carry it, and one given as markup.
    const std::wstring text = L"<eqnpairs><template id='small'/>"
                              L"<eqnpair><image>pictures\\cat &amp; dog.png</image>"
                              L"<image><math><mi>x</mi><mtext>a  b</mtext></math></image></eqnpair>"
                              L"</eqnpairs>";
    ASSERT_EQ(d.SetXML(text.c_str(), &collection, messages, 0), 0);
    ASSERT_EQ(d[0].getIsImage(), 1);
    ASSERT_EQ(d[1].getIsImage(), 1);
    EXPECT_NE(d[0].getMMLText().find(L"pictures\\cat &amp; dog.png"), std::wstring::npos);
    for (int round = 0; round < 2; ++round) {
        std::wstring again;
        d.GetXML(again, &collection, messages, 0);
        DOZ_ZevereDocumentData back;
        ASSERT_EQ(back.SetXML(again.c_str(), &collection, messages, 0), 0);
        for (unsigned i = 0; i < 2; ++i) {
            EXPECT_EQ(back[i].getIsImage(), 1);
            EXPECT_EQ(back[i].getMMLText(), d[i].getMMLText()) << i;
        }
        d = back;
    }
    EXPECT_EQ(messages.getCount(), 0);
}

TEST_F(DocumentXmlReader, APictureInACellIsDrawnAgainWhenTheDocumentIsOpened)
{
    ASSERT_TRUE(StartUpQDE(2));
    CQdeImage image(40, 30);
    image.Fill(RGB(0, 128, 255));
    const std::wstring picture = Wide(dir / "pic ture.png");
    ASSERT_TRUE(image.SavePNG(picture.c_str()));
    DOZ_ZevereDocumentData d;
    Fill(d);
    d.setMMLData(L"<math><mi>x</mi><mglyph src=\"" + picture +
                     L"\" alt=\"pic ture.png\" width=\"20px\"/></math>",
                 0, 0);
    const unsigned cell = unsigned(d.getDataIdx(0, 0));
    // What the engine is asked to draw for the cell.
    auto pictureCall = [](DOZ_ZevereDocumentDataRecord& r) {
        CQdeRecordingEngine qde;
        r.draw(qde);
        for (const QdeRecord& rec : qde.GetRecords())
            if (rec.op == "DrawPicture")
                return rec;
        return QdeRecord{};
    };
    const QdeRecord drawn = pictureCall(d[cell]);
    ASSERT_EQ(drawn.op, "DrawPicture");
    EXPECT_EQ(drawn.text, picture);
    EXPECT_EQ(drawn.args[2], 20);
    EXPECT_EQ(drawn.args[3], 15);
    for (int encoding : {0, 1}) {
        SCOPED_TRACE(encoding);
        const fs::path p = dir / (encoding ? "doc.zare" : "doc.qjsw");
        ASSERT_EQ(d.StoreXML(Wide(p).c_str(), &collection, messages, 0, encoding), 0);
        DOZ_ZevereDocumentData back;
        ASSERT_EQ(back.LoadXML(Wide(p).c_str(), &collection, messages, 0), 0);
        EXPECT_EQ(back[cell].getMMLText(), d[cell].getMMLText());
        EXPECT_EQ(pictureCall(back[cell]), drawn);
        EXPECT_EQ(back[cell].getSize(), d[cell].getSize());
    }
    EXPECT_EQ(messages.getCount(), 0);
    ShutDownQDE();
}

// A document text of the small template with the given template attributes and content.
std::wstring Doc(const std::wstring& templateAttributes, const std::wstring& content)
{
    return L"<eqnpairs><template id='small'" + templateAttributes + L"/>" + content + L"</eqnpairs>";
}

// What a cell became when the reader wrote its math element out and gave the text to the cell: the
// element normalised, renumbered below its eqnpair, written out, its leading line feed removed.
std::vector<std::wstring> CellsAsWrittenOut(const std::wstring& document)
{
    std::vector<std::wstring> cells;
    AST_TXML_Node* tree = nullptr;
    DRMessageManager messages;
    if (LS_CompileXML(L"test", document.c_str(), tree, messages, 0) != 0 || tree == nullptr)
        return cells;
    tree->setLevelThrouhTree(0);
    std::vector<AST_TXML_Tag*> pairs;
    tree->getAllTags(L"eqnpair", pairs);
    for (AST_TXML_Tag* pair : pairs)
        if (AST_TXML_Compound* children = pair->getTags())
            for (long i = 0; i < children->getChildNumber(); ++i) {
                AST_TXML_Node* child = children->getChild(i);
                if (child->getNodeType() != TXML_NODE_TAG ||
                    static_cast<AST_TXML_Tag*>(child)->getTagName() != L"math")
                    continue;
                child->formatBlank();
                child->setLevelThrouhTree(pair->getLevel() + 1);
                std::wstring xml(child->getXML(0).GetString());
                if (!xml.empty() && xml[0] == L'\n')
                    xml.erase(0, 1);
                cells.push_back(Canonical(xml));
            }
    delete tree;
    return cells;
}

TEST_F(DocumentXmlReader, CellsReadAsTheirMarkupWrittenOutWouldRead)
{
    std::wstring deep = L"<math>";
    for (int i = 0; i < 200; ++i)
        deep += L"<mrow>";
    deep += L"<mi>x</mi>";
    for (int i = 0; i < 200; ++i)
        deep += L"</mrow>";
    deep += L"</math>";
    const std::wstring maths[] = {
        L"<math><mfrac><mrow><mn>3</mn><mi>x</mi></mrow><mn>4</mn></mfrac></math>",
        L"<math>\n  <mrow> <mi> x \n y </mi>\n\t<mo>+</mo></mrow>\n</math>",
        L"<math display='block'><mi>a<!-- c -->b</mi><!-- between --><mtext>c <!-- d --> e</mtext></math>",
        L"<math><mtext>a <![CDATA[<b> & c]]> d</mtext><mi>&alpha;&amp;</mi><mo>&InvisibleTimes;</mo></math>",
        L"<math><mi title='a&#10;b&#9;c&#13;d \"q\"'>x</mi><mi>  </mi></math>",
        L"<math xmlns:m='http://www.w3.org/1998/Math/MathML'><m:msqrt><m:mi>x</m:mi></m:msqrt></math>",
        L"<math>loose <mi>x</mi> text<mrow>t<mi>y</mi></mrow></math>",
        L"<math><mfoo bar='1'><mi>x</mi></mfoo><mi>a<mb>b</mb>c</mi><mfrac><mi>a</mi></mfrac></math>",
        L"<math><mi>a</mi><mspace linebreak='newline'/><mi>b</mi></math>",
        L"<math/>",
        L"<math>  </math>",
        deep,
    };
    // The first pair with an element between its cells, the second with an image before its gap.
    for (std::size_t first = 0; first < std::size(maths); first += 2) {
        const std::wstring& a = maths[first];
        const std::wstring& b = first + 1 < std::size(maths) ? maths[first + 1] : maths[0];
        const std::wstring text =
            Doc(L"", L"<eqnpair>" + a + L"<note/>" + b + L"</eqnpair><eqnpair><image> p.png </image>" + b +
                         L"</eqnpair>");
        SCOPED_TRACE(testing::Message() << "cells " << first << " and " << first + 1);
        const std::vector<std::wstring> expected = CellsAsWrittenOut(text);
        ASSERT_EQ(expected.size(), 3u);
        DOZ_ZevereDocumentData d;
        ASSERT_EQ(d.SetXML(text.c_str(), &collection, messages, 0), 0);
        EXPECT_EQ(d.getMMLData(0, 0), expected[0]);
        EXPECT_EQ(d.getMMLData(0, 1), expected[1]);
        EXPECT_EQ(d.getMMLData(1, 0), Canonical(L"p.png"));
        EXPECT_EQ(d[unsigned(d.getDataIdx(1, 0))].getIsImage(), 1);
        EXPECT_EQ(d[unsigned(d.getDataIdx(0, 1))].getIsImage(), 0);
        EXPECT_EQ(d.getMMLData(1, 2), expected[2]);
    }
    EXPECT_EQ(messages.getCount(), 0);
}

TEST_F(DocumentXmlReader, TemplateAttributesAreTakenWhenTheyConvert)
{
    const struct
    {
        const wchar_t* attributes;
        long flag;
        double scale, left;
        long width;
    } cases[] = {
        {L"", 2, 1.0, 5.0, 210},
        {L" scale='3.5'", 2, 3.5, 5.0, 210},
        {L" scale='9'", 2, 5.0, 5.0, 210},
        {L" scale='0.1'", 2, 0.5, 5.0, 210},
        {L" scale='fit width'", 8, 1.0, 5.0, 210},
        {L" scale='fit page' orientation='landscape'", 5, 1.0, 5.0, 210},
        {L" scale='Fit page'", 2, 1.0, 5.0, 210},
        {L" scale='2,5'", 2, 1.0, 5.0, 210},
        {L" orientation='LANDSCAPE'", 2, 1.0, 5.0, 210},
        {L" orientation='landscape'", 3, 1.0, 5.0, 210},
        {L" left-margin='abc' width='12.5'", 2, 1.0, 5.0, 210},
        {L" left-margin=' 7.5 ' width='-12'", 2, 1.0, 7.5, -12},
    };
    for (const auto& c : cases) {
        DOZ_ZevereDocumentData d;
        ASSERT_EQ(d.SetXML(Doc(c.attributes, L"<eqnpair/>").c_str(), &collection, messages, 0), 0)
            << std::string(c.attributes, c.attributes + std::wcslen(c.attributes));
        EXPECT_EQ(d.getFlag().get(), c.flag);
        EXPECT_EQ(d.getScale(), c.scale);
        EXPECT_EQ(d.getLeftMargin(), c.left);
        EXPECT_EQ(d.getTopMargin(), 6.0);
        EXPECT_EQ(d.getWidth(), c.width);
        EXPECT_EQ(d.getHeight(), 297);
    }
    EXPECT_EQ(messages.getCount(), 0);
}

TEST_F(DocumentXmlReader, PairsAndPositionsFollowTheElementOrder)
{
    const std::wstring one = L"<math><mn>1</mn></math>", two = L"<math><mn>2</mn></math>",
                       three = L"<math><mn>3</mn></math>";
    const struct
    {
        const char* name;
        std::wstring content;
        const wchar_t* cells[4]; // (0,0), (0,1), (1,0), (1,2); null: the initial text
    } cases[] = {
        {"an empty eqnpair counts as a pair",
         L"<eqnpair/><eqnpair>" + one + two + L"</eqnpair>",
         {nullptr, nullptr, L"1", L"2"}},
        {"a third element for two cells is ignored",
         L"<eqnpair>" + one + two + three + L"</eqnpair>",
         {L"1", L"2", nullptr, nullptr}},
        {"other elements do not take a position",
         L"<eqnpair><note>n</note>" + one + L"<x/>" + two + L"</eqnpair>",
         {L"1", L"2", nullptr, nullptr}},
        {"the cell after a gap keeps its place",
         L"<eqnpair/><eqnpair>" + three + one + L"</eqnpair>",
         {nullptr, nullptr, L"3", L"1"}},
        {"eqnpairs beyond the template are ignored",
         L"<eqnpair/><eqnpair/><eqnpair>" + one + L"</eqnpair>",
         {nullptr, nullptr, nullptr, nullptr}},
        {"other root children do not count as pairs",
         L"<author>a</author><eqnpair>" + three + L"</eqnpair><gui-settings/>",
         {L"3", nullptr, nullptr, nullptr}},
    };
    const std::wstring initial[4] = {Canonical(L"<math><mn>0</mn></math>"), Canonical(L""), Canonical(L""),
                                     Canonical(L"<math><mn>9</mn></math>")};
    const std::pair<unsigned short, unsigned short> keys[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DOZ_ZevereDocumentData d;
        ASSERT_EQ(d.SetXML(Doc(L"", c.content).c_str(), &collection, messages, 0), 0);
        for (int k = 0; k < 4; ++k) {
            const std::wstring expected =
                c.cells[k] ? Canonical(std::wstring(L"<math><mn>") + c.cells[k] + L"</mn></math>")
                           : initial[k];
            EXPECT_EQ(d.getMMLData(keys[k].first, keys[k].second), expected) << k;
        }
    }
}

TEST_F(DocumentXmlReader, GuiSettingsIgnoreIncompleteEntries)
{
    DOZ_ZevereDocumentData d;
    const std::wstring content = L"<gui-settings><active-option view-id='v1'/>text"
                                 L"<active-option view-id='v2' option-id='o2'/><active-view/>"
                                 L"<active-view view-id='v2'/><other view-id='v3' option-id='o3'/>"
                                 L"<active-option option-id='o4'/></gui-settings><eqnpair/>";
    ASSERT_EQ(d.SetXML(Doc(L"", content).c_str(), &collection, messages, 0), 0);
    EXPECT_EQ(d.getActiveOption(L"v1"), nullptr);
    EXPECT_STREQ(d.getActiveOption(L"v2"), L"o2");
    EXPECT_EQ(d.getActiveOption(L"v3"), nullptr);
    std::wstring text;
    d.GetXML(text, nullptr, messages, 0);
    ASSERT_NE(text.find(L"<active-option"), std::wstring::npos);
    EXPECT_EQ(text.find(L"<active-option"), text.rfind(L"<active-option")); // one entry only
    EXPECT_STREQ(d.getActiveView(), L"v2");
}

TEST_F(DocumentXmlReader, PropertiesAreNormalisedButCommentsKeptAsWritten)
{
    DOZ_ZevereDocumentData d;
    const std::wstring content = L"<author>\n   Ann\n   Bob  </author><comments>\n a\n  b </comments>"
                                 L"<institution>x &amp;  y</institution><eqnpair/>";
    ASSERT_EQ(d.SetXML(Doc(L"", content).c_str(), &collection, messages, 0), 0);
    EXPECT_EQ(d.getAuthor(), L"Ann Bob");
    EXPECT_EQ(d.getInstitution(), L"x & y");
    EXPECT_EQ(d.getComments(), L"\n a\n  b ");
    EXPECT_EQ(d.getBackground(), L"");

    // Markup in a property is its text; a comment's line break in it is a blank like any other, so
    // the text the document saves reads back the same.
    DOZ_ZevereDocumentData m;
    ASSERT_EQ(m.SetXML(Doc(L"", L"<author>A <b>B</b><!--\n  c\n-->  D</author><eqnpair/>").c_str(), &collection,
                       messages, 0),
              0);
    EXPECT_EQ(m.getAuthor().find(L'\n'), std::wstring::npos);
    std::wstring once;
    ASSERT_EQ(m.GetXML(once, &collection, messages, 0), 0);
    DOZ_ZevereDocumentData back;
    ASSERT_EQ(back.SetXML(once.c_str(), &collection, messages, 0), 0);
    EXPECT_EQ(back.getAuthor(), m.getAuthor());
}

TEST_F(DocumentXmlReader, IdentifiersWithLineBreaksAndTabsComeBackAsTheyWere)
{
    // Raw in an attribute value, these would be read back as blanks: the document would name a
    // template that does not exist and could not be opened again.
    const std::wstring id = L"tab\there\nnew\r\nline";
    collection.Add(NewSmallTemplate(id));
    DOZ_ZevereDocumentData d;
    ASSERT_EQ(d.Create(collection.getDocumentTemplate(id)), 0);
    d.setActiveView(L"v\t1\n");
    d.setActiveOption(L"v\t1\n", L"o\r2");
    for (int encoding : {ZEVERE_XML_UTF16, ZEVERE_XML_ANSI}) {
        SCOPED_TRACE(encoding);
        const fs::path p = dir / "breaks";
        ASSERT_EQ(d.StoreXML(Wide(p).c_str(), &collection, messages, 0, encoding), 0);
        DOZ_ZevereDocumentData back;
        ASSERT_EQ(back.LoadXML(Wide(p).c_str(), &collection, messages, 0), 0);
        EXPECT_EQ(back.getTemplateID(), id);
        EXPECT_STREQ(back.getActiveView(), L"v\t1\n");
        EXPECT_STREQ(back.getActiveOption(L"v\t1\n"), L"o\r2");
    }
    EXPECT_EQ(messages.getCount(), 0);
}

class DamagedDocument : public DocumentXmlReader
{
protected:
    // Loads the bytes into a document that already holds the small document; the result and the
    // texts of the messages.
    int Load(const std::string& bytes, std::vector<std::wstring>& texts)
    {
        const fs::path p = dir / "damaged.qjsw";
        WriteBytes(p, bytes);
        path = Wide(p);
        messages = DRMessageManager();
        messages.setDefaultProperty_FileName(L"before");
        const int result = data.LoadXML(path.c_str(), &collection, messages, 0);
        EXPECT_STREQ(messages.getDefaultProperty_FileName().GetString(), L"before");
        for (long i = 0; i < messages.getCount(); ++i)
            texts.push_back(messages.getEntry(i)->text.GetString());
        return result;
    }
    std::string Saved(int encoding)
    {
        DOZ_ZevereDocumentData d;
        Fill(d);
        const fs::path p = dir / "good";
        EXPECT_EQ(d.StoreXML(Wide(p).c_str(), &collection, messages, 0, encoding), 0);
        return ReadBytes(p);
    }
    std::string Ansi(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    DOZ_ZevereDocumentData data;
    std::wstring path;
};

TEST_F(DamagedDocument, TruncatedFilesFailAsCorrupted)
{
    for (int encoding : {0, 1}) {
        const std::string good = Saved(encoding);
        for (std::size_t cut : {good.size() / 2, good.size() - 3, std::size_t(1)}) {
            SCOPED_TRACE(std::to_string(encoding) + " cut at " + std::to_string(cut));
            std::vector<std::wstring> texts;
            EXPECT_EQ(Load(good.substr(0, cut), texts), -1);
            ASSERT_GE(texts.size(), 1u);
            EXPECT_EQ(texts.back(), L"Save file % is corrupted");
            EXPECT_STREQ(messages.getEntry(messages.getCount() - 1)->file.GetString(), path.c_str());
            // The parser's own messages name the file.
            for (long i = 0; i + 1 < messages.getCount(); ++i)
                EXPECT_STREQ(messages.getEntry(i)->file.GetString(), path.c_str());
        }
    }
}

TEST_F(DamagedDocument, AnUnknownOrMissingTemplateFailsWithItsDiagnostic)
{
    const std::wstring cases[] = {
        L"<eqnpairs>\n<template id='nowhere'/><eqnpair/></eqnpairs>",
        L"<eqnpairs>\n<template/><eqnpair/></eqnpairs>",
        L"<eqnpairs>\n<author>a</author><eqnpair/></eqnpairs>",
    };
    for (const std::wstring& text : cases) {
        DOZ_ZevereDocumentData d;
        Fill(d);
        data = d;
        std::vector<std::wstring> texts;
        EXPECT_EQ(Load(Ansi(text), texts), -1);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], kNoTemplate);
        EXPECT_EQ(messages.getEntry(0)->line, 1);
        EXPECT_EQ(texts[1], L"Save file % is corrupted");
        // Only the template identifier was given up; the cells and texts are as they were.
        EXPECT_EQ(data.getTemplateID(), L"");
        data.setTemplateID(d.getTemplateID());
        ExpectSameDocument(d, data);
    }
}

TEST_F(DamagedDocument, AWrongRootOrAnEmptyFileFails)
{
    for (const std::string& bytes : {std::string("<document><template id='small'/><eqnpair/></document>"),
                                     std::string(), std::string("\xFF\xFE"), std::string("not xml at all"),
                                     std::string("<eqnpairs><template id='small'>")}) {
        DOZ_ZevereDocumentData d;
        Fill(d);
        data = d;
        std::vector<std::wstring> texts;
        EXPECT_EQ(Load(bytes, texts), -1) << bytes;
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), L"Save file % is corrupted");
        ExpectSameDocument(d, data); // nothing reached the document
    }
}

TEST_F(DamagedDocument, BadNumbersAreSkippedAndTheRestIsRead)
{
    std::vector<std::wstring> texts;
    const std::wstring text = Doc(L" left-margin='ten' width='1e3' height='x' scale='-'",
                                  L"<author>kept</author><eqnpair><math><mn>4</mn></math></eqnpair>");
    EXPECT_EQ(Load(Ansi(text), texts), 0);
    EXPECT_TRUE(texts.empty());
    EXPECT_EQ(data.getLeftMargin(), 5.0);
    EXPECT_EQ(data.getWidth(), 210);
    EXPECT_EQ(data.getHeight(), 297);
    EXPECT_EQ(data.getFlag().get(), 2);
    EXPECT_EQ(data.getAuthor(), L"kept");
    EXPECT_EQ(data.getMMLData(0, 0), Canonical(L"<math><mn>4</mn></math>"));
}

TEST_F(DamagedDocument, AMissingFileCannotBeOpened)
{
    DOZ_ZevereDocumentData d;
    const std::wstring missing = Wide(dir / "missing.qjsw");
    EXPECT_EQ(d.LoadXML(missing.c_str(), &collection, messages, 2), -1);
    ASSERT_EQ(messages.getCount(), 1);
    EXPECT_STREQ(messages.getEntry(0)->text.GetString(), L"can't open file");
    EXPECT_STREQ(messages.getEntry(0)->file.GetString(), missing.c_str());
    EXPECT_EQ(messages.getEntry(0)->level, 2);
    EXPECT_EQ(messages.getEntry(0)->line, -1);
}

TEST_F(DamagedDocument, CountsBeyondSixteenBitsDoNotWrapOntoTheFirstPair)
{
    std::wstring content;
    for (int i = 0; i < 65536; ++i)
        content += L"<eqnpair/>";
    content += L"<eqnpair><math><mn>5</mn></math></eqnpair>";
    std::vector<std::wstring> texts;
    EXPECT_EQ(Load(Ansi(Doc(L"", content)), texts), 0);
    EXPECT_EQ(data.getMMLData(0, 0), Canonical(L"<math><mn>0</mn></math>"));
}

// Documents of every shipped template: made, filled, saved and read back in both encodings.
TEST(ShippedTemplateDocuments, EachTemplateMakesADocumentThatRoundTrips)
{
    const char* source = std::getenv("QUILTRA_SOURCE_DIR");
    const fs::path templates =
        fs::path(source ? source : fs::path(__FILE__).parent_path().parent_path().parent_path().string()) /
        "data" / "templates";
    if (!fs::exists(templates))
        GTEST_SKIP() << "no shipped templates";
    DOZ_ZevereDocumentCollection collection;
    DRMessageManager messages;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(templates))
        if (entry.path().extension() == ".xml") {
            collection.AddTemplate(Wide(entry.path()).c_str(), messages, 0);
            ++files;
        }
    ASSERT_GT(files, 0);
    ASSERT_GE(long(collection.ArrayDim()), files);
    const fs::path dir = fs::temp_directory_path() / ("quiltra-shipped-docs-" + std::to_string(getpid()));
    fs::create_directories(dir);
    for (unsigned i = 0; i < collection.ArrayDim(); ++i) {
        DOZ_ZevereDocumentTemplate* t = collection.getDocumentTemplate(long(i));
        const std::wstring id = t->getRootObject()->getID();
        SCOPED_TRACE(std::string(id.begin(), id.end()));
        DOZ_ZevereDocumentData d;
        ASSERT_EQ(d.Create(t), 0);
        ASSERT_GT(d.ArrayDim(), 0u);
        EXPECT_EQ(d.getWidth(), t->getRootObject()->getWidth());
        EXPECT_EQ(d.getHeight(), t->getRootObject()->getHeight());
        for (unsigned c = 0; c < d.ArrayDim(); ++c) {
            EXPECT_EQ(d.getDataIdx(t->getObject(d[c].getPageIDX())->getID()), long(c));
            d[c].setMMLText(L"<math><mi>a</mi><mo>=</mo><mn>" + std::to_wstring(c) + L"</mn></math>");
        }
        for (int encoding : {0, 1}) {
            const fs::path p = dir / ("doc" + std::to_string(i) + "-" + std::to_string(encoding));
            ASSERT_EQ(d.StoreXML(Wide(p).c_str(), &collection, messages, 0, encoding), 0);
            DOZ_ZevereDocumentData back;
            ASSERT_EQ(back.LoadXML(Wide(p).c_str(), &collection, messages, 0), 0);
            ExpectSameDocument(d, back);
        }
    }
    fs::remove_all(dir);
}

} // namespace
