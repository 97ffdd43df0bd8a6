// The runtime folder of the offscreen application: one of its own where the environment names
// none, which Qt takes without a warning and which is gone afterwards; a folder the environment
// names is left as it is.
#include <gtest/gtest.h>

#include <QStandardPaths>
#include <QString>
#include <filesystem>

#include "drawing_qt/offscreen_application.h"

namespace morvane {
namespace {

constexpr const char* kVariable = "XDG_RUNTIME_DIR";

// Sets the variable (or unsets it, for an empty value) for one test, then puts it back.
class RuntimeVariable {
public:
    explicit RuntimeVariable(const QByteArray& value)
        : set_(qEnvironmentVariableIsSet(kVariable)), saved_(qgetenv(kVariable)) {
        if (value.isEmpty()) {
            qunsetenv(kVariable);
        } else {
            qputenv(kVariable, value);
        }
    }
    ~RuntimeVariable() {
        if (set_) {
            qputenv(kVariable, saved_);
        } else {
            qunsetenv(kVariable);
        }
    }
    RuntimeVariable(const RuntimeVariable&) = delete;
    RuntimeVariable& operator=(const RuntimeVariable&) = delete;

private:
    bool set_;
    QByteArray saved_;
};

QStringList warnings;
void Collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtDebugMsg) warnings << message;
}

TEST(PrivateRuntimeFolderTest, StandsInWhileNoneIsSetAndGoesAfterwards) {
    const RuntimeVariable unset({});
    std::filesystem::path folder;
    {
        const PrivateRuntimeFolder runtime;
        const QString named = qEnvironmentVariable(kVariable);
        ASSERT_FALSE(named.isEmpty());
        folder = named.toStdString();
        EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(Collect);
        const QString location = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        qInstallMessageHandler(previous);
        EXPECT_EQ(location, named);
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    }
    EXPECT_FALSE(qEnvironmentVariableIsSet(kVariable));
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST(PrivateRuntimeFolderTest, LeavesTheFolderTheEnvironmentNamesAlone) {
    const RuntimeVariable set("/run/user/4321");
    {
        const PrivateRuntimeFolder runtime;
        EXPECT_EQ(qgetenv(kVariable), "/run/user/4321");
    }
    EXPECT_EQ(qgetenv(kVariable), "/run/user/4321");
}

}  // namespace
}  // namespace morvane
