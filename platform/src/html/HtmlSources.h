#pragma once
// Where the HTML control's pages, pictures and style sheets come from: file paths, resources
// (res://<module>/<name>[/<type>]) and schemes that other parts of the layer register.
#include <functional>
#include <string>

namespace platform::html {

// Fills `bytes` with what the URL names; false when it names nothing.
using SchemeReader = std::function<bool(const std::wstring& url, std::string& bytes)>;

// `scheme` without its colon, lower case. A later registration of the same scheme replaces it.
void RegisterUrlScheme(const std::wstring& scheme, SchemeReader reader);

// `relative` taken against `base`: absolute URLs stay; "#x" keeps the base's page; "/x" goes to the
// base's root (the module of res://, the file of a "<file>::/path" URL); dot segments are folded.
std::wstring ResolveUrl(const std::wstring& base, const std::wstring& relative);

// The URL without its "#fragment", and the fragment alone (without '#').
std::wstring WithoutFragment(const std::wstring& url);
std::wstring FragmentOf(const std::wstring& url);

bool ReadUrl(const std::wstring& url, std::string& bytes);

} // namespace platform::html
