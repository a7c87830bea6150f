// String tables: block (id / 16) + 1 holds 16 strings, each a WORD count of UTF-16 units and the
// units. Texts handed out by pointer are converted once and kept for the life of the process.

#include "ResourceRegistry.h"

#include <platform/resources.h>
#include <platform/system.h>
#include <platform/textcodec.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// Reads string `id` from `module`; false when the module has no such (non-empty) string.
bool ReadString(HINSTANCE module, UINT id, std::wstring& text)
{
    text.clear();
    // Resource numbers are 16 bits wide; the highest id accepted, 0xFFFF, lies in block 4096.
    if (id > 0xFFFF) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    // Id 100 is in block 7, at index 4: 100 >> 4 is 6, plus 1, and 100 & 15 is 4.
    const platform::ResourceEntry* block =
        platform::res::FindEntry(module, RT_STRING, MAKEINTRESOURCE((id >> 4) + 1), 0xFFFF);
    if (!block)
        return false;
    const BYTE* p = block->data;
    const BYTE* end = p + block->size;
    // The strings carry no index, so the earlier ones must be stepped over by their counts. A
    // block that ends too soon counts as not having the string.
    for (UINT index = 0; index < 16; ++index) {
        if (end - p < 2)
            break;
        WORD count = static_cast<WORD>(p[0] | (p[1] << 8));
        p += 2;
        if (static_cast<size_t>(end - p) < count * 2u)
            break;
        if (index == (id & 15)) {
            // An unused slot has count 0 and is reported as missing, which lets AfxLoadString go
            // on to other modules.
            if (count == 0)
                break;
            std::u16string units(count, u'\0');
            for (WORD i = 0; i < count; ++i)
                units[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
            text = platform::WideFromUtf16(units);
            return true;
        }
        p += count * 2u;
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return false;
}

// Repeated calls with the same text return the same pointer; a different text for the same module
// and id replaces the slot.
const std::wstring* KeptString(HINSTANCE module, UINT id, const std::wstring& text)
{
    static std::mutex lock;
    static std::map<std::pair<HINSTANCE, UINT>, std::unique_ptr<std::wstring>> kept;
    std::lock_guard guard(lock);
    auto& slot = kept[{module, id}];
    if (!slot || *slot != text)
        slot = std::make_unique<std::wstring>(text);
    return slot.get();
}

int CopyOut(HINSTANCE module, UINT id, bool found, const std::wstring& text, LPWSTR buffer, int bufferMax)
{
    if (!buffer)
        return 0;
    // With a size of 0, buffer is really the address of a pointer that receives the kept text, and
    // nothing is copied. A missing string sets that pointer to null.
    if (bufferMax == 0) {
        if (!found) {
            *reinterpret_cast<LPCWSTR*>(buffer) = nullptr;
            return 0;
        }
        *reinterpret_cast<LPCWSTR*>(buffer) =
            KeptString(module ? module : platform::ProgramModule(), id, text)->c_str();
        return static_cast<int>(text.size());
    }
    if (bufferMax < 0)
        return 0;
    // One place is reserved for the terminator: 10 characters into a buffer of 5 copies 4, and a
    // missing string leaves an empty text.
    int count = found ? std::min(static_cast<int>(text.size()), bufferMax - 1) : 0;
    if (count > 0)
        std::memcpy(buffer, text.data(), static_cast<size_t>(count) * sizeof(wchar_t));
    buffer[count] = L'\0';
    return count;
}

} // namespace

int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax)
{
    std::wstring text;
    bool found = ReadString(instance, id, text);
    return CopyOut(instance, id, found, text, buffer, bufferMax);
}

int AfxLoadString(UINT id, LPWSTR buffer, UINT bufferMax)
{
    std::wstring text;
    // The lookup finds a block, not a string, and returns a module even when there is no such
    // block, so ReadString may still fail.
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCE((id >> 4) + 1), RT_STRING);
    bool found = ReadString(module, id, text);
    if (!found) {
        // The block may exist in one module without this string while another module has it.
        for (HINSTANCE other : platform::res::ResourceRegistry::Instance().SearchOrder()) {
            if (other != module && ReadString(other, id, text)) {
                module = other;
                found = true;
                break;
            }
        }
    }
    // The size is capped before the cast, because a larger UINT would turn negative and CopyOut
    // would refuse it.
    return CopyOut(module, id, found, text, buffer, static_cast<int>(std::min<UINT>(bufferMax, 0x7FFFFFFF)));
}

namespace platform {

bool LoadChainString(UINT id, std::wstring& text)
{
    LPCWSTR pointer = nullptr;
    // Size 0 asks for the kept text's address, so strings of any length arrive without a buffer.
    // The pointer, not the length, shows whether the string was found.
    int length = AfxLoadString(id, reinterpret_cast<LPWSTR>(&pointer), 0);
    if (!pointer) {
        text.clear();
        return false;
    }
    text.assign(pointer, static_cast<size_t>(length));
    return true;
}

} // namespace platform
