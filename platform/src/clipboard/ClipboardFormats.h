#pragma once
// How the formats of this layer travel through the window system's clipboard and drags: text as plain
// text, files as URLs, a registered format under a MIME type made from its name.

#include <platform/wintypes.h>

#include <QString>

#include <string>
#include <vector>

class QMimeData;

namespace platform::clipboard {

// A name that is a MIME type itself ("application/mathml+xml") travels under that type, so that other
// programs that offer the type are understood; any other name under "application/x-quiltra-format."
// and the percent-encoded name. Empty for a format that was not registered.
QString MimeOfFormat(UINT format);
// The registered format that travels under the MIME type: a prefixed name (registered now if it was
// not), or a type that was registered as a name itself; 0 for none.
UINT FormatOfMime(const QString& mime);

// The formats that the data offers, in order: the text in both code unit sizes, the files, then the
// registered formats in the data's order.
std::vector<UINT> FormatsOfMimeData(const QMimeData* data);
// A new global block with the data in the format; null when the data does not have it.
HGLOBAL GlobalDataOfMimeData(const QMimeData* data, UINT format);

} // namespace platform::clipboard
