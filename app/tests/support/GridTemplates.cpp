/*
 * Makes templates whose edit view is a regular grid of options and pages, for tests that need a
 * chosen number of cells. Each description becomes XML text, is compiled to a tree and is added to
 * the process-wide collection, which is emptied first.
 */
#include "GridTemplates.h"

#include <model/DOZ_ZevereDocumentCollection.h>
#include <qkernel/DRMessageManager.h>
#include <qkernel/LS_CompileXML.h>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

std::wstring GridTemplateXml(const GridTemplate& grid)
{
    std::wostringstream xml;
    xml << L"<?xml version=\"1.0\"?>\n<template id=\"" << grid.id << L"\" group=\"" << grid.group
        << L"\" name=\"" << grid.name << L"\" size=\"A4\" orientation=\"portrait\">\n"
        << L"  <view id=\"edit\" type=\"edit\" name=\"Expressions\">\n";
    for (int o = 1; o <= grid.options; ++o) {
        xml << L"    <option id=\"o" << o << L"\" name=\"Pair " << o << L"\">\n";
        // Option 2, page 3 gets the id p3 and the name "Cell 2.3"; the id repeats across options,
        // the name does not.
        for (int p = 1; p <= grid.pages; ++p)
            xml << L"      <page id=\"p" << p << L"\" name=\"Cell " << o << L"." << p << L"\"/>\n";
        xml << L"    </option>\n";
    }
    xml << L"  </view>\n  <view id=\"sheet\" name=\"Worksheet\">\n    <page id=\"p\" name=\"Worksheet\"/>\n"
        << L"  </view>\n</template>\n";
    return xml.str();
}

// Templates are added in the order given. A failed ASSERT returns from here, leaving the earlier
// ones in the collection.
void UseGridTemplates(const std::vector<GridTemplate>& grids)
{
    DOZ_ZevereDocumentCollection& collection = getDocumentCollection();
    collection.Flush();
    for (const GridTemplate& grid : grids) {
        DRMessageManager messages;
        AST_TXML_Node* parsed = nullptr;
        const std::wstring xml = GridTemplateXml(grid);
        ASSERT_EQ(LS_CompileXML(L"test.xml", xml.c_str(), parsed, messages, 0), 0);
        // Owns the tree for this round, so it is freed even if adding it fails.
        std::unique_ptr<AST_TXML_Node> tree(parsed);
        ASSERT_EQ(collection.AddTemplate(tree.get(), messages, 0), 0);
    }
}
