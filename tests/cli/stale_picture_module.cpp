// A picture module of another interface, as an older install would leave: morvane-cli must refuse
// it before it calls anything of it.
#include "drawing/picture_module.h"

namespace {

MorvanePictureResult NeverCalled(const MorvanePlainDrawing*, std::int32_t, MorvanePngSink, void*) {
    return MorvanePictureFailed;
}

constexpr MorvanePictureInterface kOlder{morvane::kPictureInterfaceVersion - 1, NeverCalled};

}  // namespace

extern "C" __attribute__((visibility("default"))) const MorvanePictureInterface* morvane_picture_interface() {
    return &kOlder;
}
