/*
 * Converts between the program's narrow strings and the wide ones that Win32 takes, and reads
 * window texts in either form.
 */
#include "win32/wide_text.h"

#include <vector>

#include "platform/platform.h"
#include "platform/text_encoding.h"

namespace morvane::win32 {

std::wstring WideText(std::string_view text) {
    // Text that Utf8ToWide declines is read as a stored path instead.
    if (auto wide = platform::Utf8ToWide(text)) return std::move(*wide);
    return platform::StoredTextToPath(text).native();
}

std::string ProgramText(std::wstring_view wide) { return platform::WideToUtf8(wide); }

std::wstring WideWindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One more for the terminating null, which the returned string leaves out.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = GetWindowTextW(window, buffer.data(), length + 1);
    return std::wstring(buffer.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

std::string WindowText(HWND window) { return ProgramText(WideWindowText(window)); }

}  // namespace morvane::win32
