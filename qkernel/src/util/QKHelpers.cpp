/*
 * Wraps the strict number parsers in calls that return the number itself, and turns raw bytes into
 * text, choosing the decoding by the two-byte UTF-16 sign at the start.
 */
#include <qkernel/QKHelpers.h>

#include <platform/textcodec.h>

#include "util/NumberParsing.h"

#include <string_view>

double _qatof(const wchar_t* text)
{
    double value = 0.0;
    // Null or malformed text gives -1.0, the same result as the text "-1".
    return qkernel::util::ParseRealNumber(text, value) ? value : -1.0;
}

long _qatol(const wchar_t* text)
{
    long value = 0;
    return qkernel::util::ParseWholeNumber(text, value) ? value : -1;
}

namespace {

const BYTE kUtf16Sign[QK_UTF16_SIGN_LENGTH] = {0xFF, 0xFE};

} // namespace

const BYTE* get_utf16_sign()
{
    return kUtf16Sign;
}

int data_to_str(const void* data, std::size_t size, std::wstring& text)
{
    text.clear();
    // Null with size 0 is simply empty text; null with a size is an error. The text is already
    // cleared in both cases.
    if (data == nullptr)
        return size == 0 ? 0 : -1;
    const std::string_view bytes(static_cast<const char*>(data), size);
    // The size test must come first, as it guards the two byte reads. The sign itself is not part
    // of the text.
    if (size >= QK_UTF16_SIGN_LENGTH && static_cast<BYTE>(bytes[0]) == kUtf16Sign[0] &&
        static_cast<BYTE>(bytes[1]) == kUtf16Sign[1]) {
        text = platform::WideFromUtf16LEBytes(bytes.substr(QK_UTF16_SIGN_LENGTH));
        return 1;
    }
    text = platform::WideFromAnsi(bytes);
    return 0;
}

int data_to_str(const void* data, std::size_t size, CString& text)
{
    std::wstring wide;
    const int result = data_to_str(data, size, wide);
    text = CString(std::wstring_view(wide));
    return result;
}
