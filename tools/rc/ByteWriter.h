/*
 * Builds a resource body by appending to one growing buffer; a value known only later can be
 * reserved with Word and filled in by PatchWord, and Data gives access to the buffer so that it
 * can be moved into a resource.
 */
#pragma once
// Little-endian bytes of the platform's resource layouts; texts as UTF-16 code units.

#include <platform/textcodec.h>

#include <cstdint>
#include <string>
#include <vector>

namespace rc {

class ByteWriter
{
public:
    void Byte(std::uint8_t v) { m_bytes.push_back(v); }
    void Word(std::uint32_t v)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        m_bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    void DWord(std::uint32_t v)
    {
        Word(v & 0xFFFF);
        Word(v >> 16);
    }
    // UTF-16 units, with a terminating zero unless told otherwise.
    void Text(const std::wstring& text, bool terminate = true)
    {
        for (char16_t unit : platform::Utf16FromWide(text))
            Word(unit);
        if (terminate)
            Word(0);
    }
    void Bytes(const std::vector<std::uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    // Pads with zeros to a multiple of 4 counted from the start of the buffer: size 6 grows to 8,
    // size 8 stays.
    void Align4()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    // Overwrites two bytes already written; at + 1 must be below Size().
    void PatchWord(size_t at, std::uint32_t v)
    {
        m_bytes[at] = static_cast<std::uint8_t>(v & 0xFF);
        m_bytes[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
    }
    size_t Size() const { return m_bytes.size(); }
    std::vector<std::uint8_t>& Data() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace rc
