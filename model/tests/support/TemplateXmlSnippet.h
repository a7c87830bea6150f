/*
 * Runs one piece of XML through LS_CompileXML and AddTemplate on construction and keeps both
 * results, the collection and the messages for the test to examine. The accessors look objects up
 * by full identifier in the template at position i, the first by default, and give null or -1 when
 * nothing is found. Describe and Messages turn the message list into UTF-8 strings that compare
 * directly with an expected list.
 */
#pragma once
// Reads template XML text into a collection of its own and describes the messages compactly, so that
// table tests can state what a snippet gives.

#include <model/DOZ_ZevereDocumentCollection.h>
#include <model/DOZ_ZevereObjectObject.h>
#include <model/DOZ_ZeverePageObject.h>
#include <model/DOZ_ZevereTemplateObject.h>

#include <platform/textcodec.h>
#include <qkernel/LS_CompileXML.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The level every reading passes; each message must carry it.
inline constexpr long kSnippetLevel = 7;

class TemplateXmlSnippet
{
public:
    explicit TemplateXmlSnippet(const std::wstring& xml)
    {
        AST_TXML_Node* parsed = nullptr;
        parseResult = LS_CompileXML(L"snippet.xml", xml.c_str(), parsed, messages, kSnippetLevel);
        // Frees the nodes when the constructor ends, so later checks can rely only on what
        // AddTemplate stored.
        std::unique_ptr<AST_TXML_Node> tree(parsed);
        // Parser messages come first in the list; the level check below starts after them.
        const long parserMessages = messages.getCount();
        result = collection.AddTemplate(tree.get(), messages, kSnippetLevel);
        for (long i = parserMessages; i < messages.getCount(); ++i)
            EXPECT_EQ(messages.getEntry(i)->level, kSnippetLevel) << Describe(i);
    }

    int parseResult = -1;
    int result = -1;
    DOZ_ZevereDocumentCollection collection;
    DRMessageManager messages;

    DOZ_ZevereDocumentTemplate* tpl(long i = 0) const { return collection.getDocumentTemplate(i); }
    DOZ_ZevereBasicObject* object(const std::wstring& id, long i = 0) const
    {
        DOZ_ZevereDocumentTemplate* t = tpl(i);
        return t ? t->getObjectByID(id) : nullptr;
    }
    DOZ_ZevereObjectObject* shape(const std::wstring& id, long i = 0) const
    {
        // Null means either that the identifier is absent or that it names an object of another
        // class, such as a page.
        return dynamic_cast<DOZ_ZevereObjectObject*>(object(id, i));
    }
    // The root is not in the variable table, so object() cannot find it by its identifier.
    DOZ_ZevereTemplateObject* root(long i = 0) const { return tpl(i) ? tpl(i)->getRootObject() : nullptr; }
    long index(const std::wstring& id, long i = 0) const
    {
        DOZ_ZevereDocumentTemplate* t = tpl(i);
        // The result points at the stored index, which keeps a missing entry (-1) apart from index
        // 0.
        const long* found = t ? t->getVarTable().is_find(id) : nullptr;
        return found ? *found : -1;
    }

    // "line: text" with " [argument]" when there is one.
    std::string Describe(long i) const
    {
        const DRMessageEntry* e = messages.getEntry(i);
        std::wstring line = std::to_wstring(e->line) + L": " + std::wstring(e->text.View());
        // The text keeps its %s unfilled, so a colour message reads: -1: color value "%s" is
        // unknown and ignored [Grey].
        if (!e->argument.IsEmpty())
            line += L" [" + std::wstring(e->argument.View()) + L"]";
        return platform::Utf8FromWide(line);
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> all;
        for (long i = 0; i < messages.getCount(); ++i)
            all.push_back(Describe(i));
        return all;
    }
};
