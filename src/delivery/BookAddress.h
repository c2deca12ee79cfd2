#pragma once
// Where the book's pages live in protocol mode. The viewer answers every
// address under kBookPrefix itself; the scheme is registered with the browser
// engine and the host names the book inside it.
//
// The page-name rule looks for the first occurrence of the host in the
// address, so the host must not occur inside "scheme://": then its first
// occurrence is always the host itself.

#include <string_view>

namespace ebook {

// WebKitGTK takes a scheme of our own; the WebBrowser control's handler
// serves the book host inside the http name space.
#ifdef _WIN32
inline constexpr std::string_view kBookScheme = "http";
#else
inline constexpr std::string_view kBookScheme = "ebook";
#endif
inline constexpr std::string_view kBookHost = "pages";
// kBookScheme + "://" + kBookHost + "/", all lower case. It is both the
// protocol-mode location prefix and the prefix IsBookAddress accepts.
#ifdef _WIN32
inline constexpr std::string_view kBookPrefix = "http://pages/";
#else
inline constexpr std::string_view kBookPrefix = "ebook://pages/";
#endif

namespace detail {
constexpr bool IsBookPrefixSound() {
  constexpr std::string_view sep = "://";
  if (kBookPrefix.size() != kBookScheme.size() + sep.size() + kBookHost.size() + 1) return false;
  if (kBookPrefix.substr(0, kBookScheme.size()) != kBookScheme) return false;
  if (kBookPrefix.substr(kBookScheme.size(), sep.size()) != sep) return false;
  if (kBookPrefix.substr(kBookScheme.size() + sep.size(), kBookHost.size()) != kBookHost)
    return false;
  if (kBookPrefix.back() != '/') return false;
  for (char c : kBookPrefix)
    if (c >= 'A' && c <= 'Z') return false;
  // The first occurrence of the host must be the host.
  return kBookPrefix.find(kBookHost) == kBookScheme.size() + sep.size();
}
}  // namespace detail
static_assert(detail::IsBookPrefixSound(),
              "book host must follow scheme:// and occur nowhere before");

}  // namespace ebook
