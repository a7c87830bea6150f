// libFuzzer target for the HTTP reply parser: the bytes are fed in pieces whose sizes come from the
// input itself, with small bounds so that the limits are reached too. The parser must never hold more
// than its bounds allow, and must end in one of its states.
#include "http/HttpReply.h"

#include <platform/winhttp.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool head = data[0] & 1;
    const std::size_t maxHeader = 64 + (data[0] >> 1) * 16;
    const std::size_t maxBody = 1 + data[1] * 8;
    const std::size_t step = 1 + (data[1] & 15);
    data += 2;
    size -= 2;

    platform::http::ReplyParser parser(head, maxHeader, maxBody);
    std::size_t taken = 0;
    char out[64];
    for (std::size_t at = 0; at < size && !parser.Error() && !parser.Done();) {
        std::size_t n = step < size - at ? step : size - at;
        parser.Feed(reinterpret_cast<const char*>(data) + at, n);
        at += n;
        // The kept head writes every line end as CRLF, so it may grow by one byte a line.
        if (parser.HeadComplete() && parser.Head().raw.size() > 2 * maxHeader)
            std::abort();
        taken += parser.Take(out, sizeof out);
    }
    parser.Finish();
    while (std::size_t n = parser.Take(out, sizeof out))
        taken += n;
    if (taken > maxBody)
        std::abort();
    if (parser.Error() != 0 && parser.Error() != ERROR_WINHTTP_INVALID_SERVER_RESPONSE &&
        parser.Error() != ERROR_WINHTTP_CONNECTION_ERROR)
        std::abort();
    return 0;
}
