#pragma once
// A compiled resource: its type and name (number or upper-case text), language and bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

struct ResourceId
{
    bool isNumber = true;
    std::uint16_t number = 0;
    std::wstring text;

    static ResourceId Number(std::uint16_t n)
    {
        ResourceId id;
        id.number = n;
        return id;
    }
    bool operator==(const ResourceId& other) const
    {
        return isNumber == other.isNumber && (isNumber ? number == other.number : text == other.text);
    }
};

struct Resource
{
    ResourceId type;
    ResourceId name;
    std::uint16_t language = 0x0409;
    std::vector<std::uint8_t> data;
    std::string file; // where it was written, for messages
    int line = 0;
};

} // namespace rc
