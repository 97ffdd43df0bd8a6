#include "win32/dialogs.h"

#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <utility>
#include <vector>

#include "win32/handles.h"
#include "win32/wide_text.h"
#include "window/main_window_layout.h"

namespace morvane::win32 {
namespace {

// A message box's buttons get their captions when the box is first activated, before it shows;
// any other window activated on the thread meanwhile is left alone.
LRESULT CALLBACK CaptionYesNoButtons(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16]{};
        GetClassNameW(box, className, 16);
        const HWND yes = GetDlgItem(box, IDYES);
        const HWND no = GetDlgItem(box, IDNO);
        if (std::wstring_view(className) == L"#32770" && yes != nullptr && no != nullptr) {
            SetWindowTextW(yes, WideText(kYesCaption).c_str());
            SetWindowTextW(no, WideText(kNoCaption).c_str());
        }
    }
    // The hook handle is ignored by this call since Windows NT.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Holds a COM interface pointer and releases it.
template <class Interface>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    Interface* operator->() const { return pointer_; }
    Interface* Get() const { return pointer_; }
    Interface** Receive() { return &pointer_; }
    void** ReceiveVoid() { return reinterpret_cast<void**>(&pointer_); }
    explicit operator bool() const { return pointer_ != nullptr; }

private:
    Interface* pointer_ = nullptr;
};

// COM on this thread for the length of one dialog, unless the thread has it already.
class ComApartment {
public:
    ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComApartment() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    HRESULT result_;
};

// Text ending in one zero unit per entry, the list itself ending in a second one.
void AppendEntry(std::wstring& list, const std::string& text) {
    list += WideText(text);
    list += L'\0';
}

// The names the dialog wrote: one full path, or a folder and then names in that folder.
std::vector<std::string> ChosenFiles(const wchar_t* buffer) {
    std::vector<std::wstring> parts;
    for (const wchar_t* part = buffer; *part != L'\0'; part += parts.back().size() + 1) parts.emplace_back(part);
    std::vector<std::string> files;
    if (parts.size() == 1) files.push_back(ProgramText(parts.front()));
    if (parts.size() < 2) return files;
    std::wstring folder = parts.front();
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';  // "C:\" has its separator already
    for (std::size_t i = 1; i < parts.size(); ++i) files.push_back(ProgramText(folder + parts[i]));
    return files;
}

}  // namespace

bool AskYesNo(HWND owner, const std::string& caption, const std::string& question) {
    // MessageBoxW is on every system and sizes its buttons for these captions, which are the
    // ones a Japanese Windows shows itself; a task dialog would need common controls 6 loaded.
    const WindowsHook hook(SetWindowsHookExW(WH_CBT, CaptionYesNoButtons, nullptr, GetCurrentThreadId()));
    const int answer = MessageBoxW(owner, WideText(question).c_str(), WideText(caption).c_str(),
                                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1 | MB_SETFOREGROUND);
    return answer == IDYES;
}

void ShowMessage(HWND owner, const std::string& caption, const std::string& text) {
    MessageBoxW(owner, WideText(text).c_str(), WideText(caption).c_str(), MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
}

std::optional<AddDialogResult> ChooseFilesToAdd(HWND owner, const AddDialogRequest& request) {
    std::wstring filter;
    for (const auto& [description, patterns] : request.filters) {
        AppendEntry(filter, description);
        AppendEntry(filter, patterns);
    }
    filter += L'\0';
    const std::wstring initialFolder = WideText(request.initialFolder);
    const std::wstring defaultExtension = WideText(request.defaultExtension);

    // Room for a few thousand names at once; the dialog says FNERR_BUFFERTOOSMALL beyond that.
    std::vector<wchar_t> names(1 << 20, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = request.filters.empty() ? nullptr : filter.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    dialog.lpstrFile = names.data();
    dialog.nMaxFile = static_cast<DWORD>(names.size());
    dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
    dialog.lpstrDefExt = defaultExtension.empty() ? nullptr : defaultExtension.c_str();
    dialog.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    AddDialogResult result;
    result.files = ChosenFiles(names.data());
    result.filterIndex = static_cast<std::int32_t>(dialog.nFilterIndex);
    return result;
}

std::optional<std::string> ChooseFolder(HWND owner, const std::string& title, const std::string& initialFolder) {
    const ComApartment apartment;
    ComPointer<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                dialog.ReceiveVoid()))) {
        return std::nullopt;
    }
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
    dialog->SetTitle(WideText(title).c_str());
    if (!initialFolder.empty()) {
        ComPointer<IShellItem> folder;
        if (SUCCEEDED(SHCreateItemFromParsingName(WideText(initialFolder).c_str(), nullptr, IID_IShellItem,
                                                  folder.ReceiveVoid()))) {
            dialog->SetFolder(folder.Get());
        }
    }
    if (FAILED(dialog->Show(owner))) return std::nullopt;  // cancelled
    ComPointer<IShellItem> chosen;
    if (FAILED(dialog->GetResult(chosen.Receive()))) return std::nullopt;
    PWSTR path = nullptr;
    if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr) return std::nullopt;
    std::string folder = ProgramText(path);
    CoTaskMemFree(path);
    return folder;
}

}  // namespace morvane::win32
