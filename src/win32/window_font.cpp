#include "win32/window_font.h"

#include <cwchar>

#include "win32/dpi_scale.h"
#include "win32/wide_text.h"
#include "window/main_window_layout.h"

namespace morvane::win32 {
namespace {

int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

bool FaceInstalled(HDC screen, const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(screen, &wanted, NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

std::wstring JapaneseFontFace() {
    // The original's face under its Japanese and its English name, the same design for UI text,
    // the faces of Windows Vista and 10, then IPA and Noto faces as Debian installs them for Wine.
    const std::wstring candidates[] = {
        WideText(kWindowFontFace),
        L"MS Gothic",
        L"MS UI Gothic",
        L"Meiryo UI",
        L"Yu Gothic UI",
        L"IPAGothic",
        L"IPAゴシック",
        L"Noto Sans CJK JP",
        L"VL Gothic",
    };
    const HDC screen = GetDC(nullptr);
    std::wstring chosen = candidates[0];
    for (const std::wstring& face : candidates) {
        if (screen != nullptr && FaceInstalled(screen, face)) {
            chosen = face;
            break;
        }
    }
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return chosen;
}

UniqueFont MakeWindowFont(const std::wstring& face, int pixelHeight, unsigned dpi) {
    LOGFONTW font{};
    font.lfHeight = -Scale(pixelHeight, dpi);  // negative: the character height, without leading
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_MODERN;
    wcsncpy(font.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    return UniqueFont(CreateFontIndirectW(&font));
}

}  // namespace morvane::win32
