#pragma once
// The program's texts (UTF-8, the stored text of platform.h) at the edge of the wide Windows API.
#include <string>
#include <string_view>

#include "win32/windows_api.h"

namespace morvane::win32 {

// UTF-8 to UTF-16 (platform::Utf8ToWide); text that is not UTF-8 is read as the platform reads
// any stored text, in the ANSI code page.
std::wstring WideText(std::string_view text);

// UTF-16 to the program's UTF-8 (platform::WideToUtf8).
std::string ProgramText(std::wstring_view wide);

// A window's text (a control's caption or contents) as the program's text.
std::string WindowText(HWND window);
std::wstring WideWindowText(HWND window);

}  // namespace morvane::win32
