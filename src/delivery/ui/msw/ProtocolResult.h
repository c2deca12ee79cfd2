#pragma once
// Result codes and flags of the Windows pane's page protocol, with the values
// urlmon uses for them.

#include <cstdint>
#include <string_view>

namespace ebook {

using HResult = std::uint32_t;

inline constexpr HResult kSOk = 0;
inline constexpr HResult kSFalse = 1;
// The request is not ours: the system's own handler should take it.
inline constexpr HResult kInetEUseDefaultProtocolHandler = 0x800C0011;
// The entry could not be delivered (damaged stored data, out of memory).
inline constexpr HResult kInetEDownloadFailure = 0x800C0008;

inline constexpr std::uint32_t kBscfFirstDataNotification = 0x01;
inline constexpr std::uint32_t kBscfLastDataNotification = 0x04;
inline constexpr std::uint32_t kBscfDataFullyAvailable = 0x08;
// The whole response is ready before the browser hears of it: 13.
inline constexpr std::uint32_t kAllDataFlags =
    kBscfFirstDataNotification | kBscfLastDataNotification | kBscfDataFullyAvailable;

// Where a handler reports to the browser.
class ProtocolSink {
 public:
  virtual ~ProtocolSink() = default;
  virtual void ReportData(std::uint32_t flags, std::uint64_t progress,
                          std::uint64_t progressMax) = 0;
  // `text` is empty on success and holds the failure's message otherwise.
  virtual void ReportResult(HResult result, std::uint32_t error, std::string_view text) = 0;
};

}  // namespace ebook
