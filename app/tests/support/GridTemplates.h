#pragma once
// Templates whose edit view is a grid: options o1, o2, ... each with pages p1, p2, ..., so cell ids are
// edit.oN.pM as in the document window's own template "t"; and a second view "sheet".

#include <string>
#include <vector>

struct GridTemplate
{
    std::wstring id;
    std::wstring group;
    std::wstring name;
    int options = 2;
    int pages = 2;
};
std::wstring GridTemplateXml(const GridTemplate& grid);
// Empties the collection and reads the templates into it, in this order.
void UseGridTemplates(const std::vector<GridTemplate>& grids);
