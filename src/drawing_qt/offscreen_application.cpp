#include "drawing_qt/offscreen_application.h"

#include <QDir>

namespace morvane {

namespace {
constexpr const char* kRuntimeVariable = "XDG_RUNTIME_DIR";
}  // namespace

PrivateRuntimeFolder::PrivateRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty(kRuntimeVariable)) return;
    folder_.emplace(QDir::tempPath() + QStringLiteral("/morvane-runtime-XXXXXX"));
    // Where none can be made, Qt's own fallback and its warning stay.
    if (folder_->isValid()) {
        qputenv(kRuntimeVariable, QFile::encodeName(folder_->path()));
    } else {
        folder_.reset();
    }
}

PrivateRuntimeFolder::~PrivateRuntimeFolder() {
    if (folder_) qunsetenv(kRuntimeVariable);
}

}  // namespace morvane
