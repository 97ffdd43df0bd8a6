#pragma once
// Owners of the Windows handles the windows hold, so that every path out of a function, early
// returns included, gives them back: GDI objects, icons, a drop's HDROP, a hook.
#include <utility>

#include "win32/windows_api.h"

namespace morvane::win32 {

// One handle and the call that releases it; moves, never copies.
template <class Handle, class Release>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void Reset(Handle handle = nullptr) {
        if (handle_ != nullptr) Release{}(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

struct DeleteGdiObject {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct DestroyIconHandle {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct FinishDrop {
    void operator()(HDROP drop) const { DragFinish(drop); }
};
struct UnhookHook {
    void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};

using UniqueFont = UniqueHandle<HFONT, DeleteGdiObject>;
using UniqueBrush = UniqueHandle<HBRUSH, DeleteGdiObject>;
using UniqueBitmap = UniqueHandle<HBITMAP, DeleteGdiObject>;
using UniqueIcon = UniqueHandle<HICON, DestroyIconHandle>;
// A drop from the shell: DragFinish releases it (and its memory) when the holder goes.
using DropHandle = UniqueHandle<HDROP, FinishDrop>;
using WindowsHook = UniqueHandle<HHOOK, UnhookHook>;

}  // namespace morvane::win32
