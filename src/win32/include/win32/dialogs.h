#pragma once
// The boxes the main window opens: the confirmation question, the message after a run, the Add
// dialog and the folder chooser. Each is modal to its owner and returns what the user confirmed.
#include <optional>
#include <string>

#include "win32/windows_api.h"
#include "window/main_window_controls.h"

namespace morvane::win32 {

// A question box (MessageBoxW, question icon) whose two buttons read "はい(&Y)" and "いいえ(&N)"
// whatever the system's language; true only for "はい(&Y)".
bool AskYesNo(HWND owner, const std::string& caption, const std::string& question);

// A warning box (MessageBoxW) with its one "OK" button.
void ShowMessage(HWND owner, const std::string& caption, const std::string& text);

// The Add dialog (GetOpenFileNameW, several existing files); nothing when cancelled.
std::optional<AddDialogResult> ChooseFilesToAdd(HWND owner, const AddDialogRequest& request);

// The folder chooser (IFileOpenDialog picking folders); nothing when cancelled or unavailable.
std::optional<std::string> ChooseFolder(HWND owner, const std::string& title, const std::string& initialFolder);

}  // namespace morvane::win32
