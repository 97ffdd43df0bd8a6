#include "drawing_gdi/gdi_font.h"

#include <cwchar>

namespace morvane::win32 {
namespace {

int CALLBACK NoteFaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

bool FaceInstalled(HDC dc, const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

std::wstring JapaneseFontFace() {
    // The Japanese UI face the layout was measured with, under its Japanese and its English name (the window's table
    // names the first), the same design for UI text, the faces of Windows Vista and 10, then IPA and Noto faces as
    // Debian installs them for Wine.
    const std::wstring candidates[] = {
        L"ＭＳ ゴシック", L"MS Gothic",   L"MS UI Gothic",     L"Meiryo UI", L"Yu Gothic UI",
        L"IPAGothic",     L"IPAゴシック", L"Noto Sans CJK JP", L"VL Gothic",
    };
    // A memory device context: a program without a display (morvane-cli) asks too.
    const HDC dc = CreateCompatibleDC(nullptr);
    std::wstring chosen = candidates[0];
    for (const std::wstring& face : candidates) {
        if (dc != nullptr && FaceInstalled(dc, face)) {
            chosen = face;
            break;
        }
    }
    if (dc != nullptr) DeleteDC(dc);
    return chosen;
}

UniqueFont MakeJapaneseFont(const std::wstring& face, int pixelHeight) {
    LOGFONTW font{};
    font.lfHeight = -pixelHeight;  // negative: the character height, without leading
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
