#pragma once
// Owners of the Windows handles the windows hold, so that every path out of a function, early
// returns included, gives them back: GDI objects (drawing_gdi/gdi_handles.h), icons, a drop's
// HDROP, a hook.
#include "drawing_gdi/gdi_handles.h"
#include "win32/windows_api.h"

namespace morvane::win32 {

struct DestroyIconHandle {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct FinishDrop {
    void operator()(HDROP drop) const { DragFinish(drop); }
};
struct UnhookHook {
    void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};

using UniqueIcon = UniqueHandle<HICON, DestroyIconHandle>;
// A drop from the shell: DragFinish releases it (and its memory) when the holder goes.
using DropHandle = UniqueHandle<HDROP, FinishDrop>;
using WindowsHook = UniqueHandle<HHOOK, UnhookHook>;

}  // namespace morvane::win32
