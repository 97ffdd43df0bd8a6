/*
 * Loads Qt's own Japanese texts and installs them in the application when the user interface is
 * Japanese; null means that it is not, or that loading or installing failed.
 */
#include "qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/platform.h"

namespace morvane {

QTranslator* InstallJapaneseQtTranslations(QCoreApplication& application) {
    if (!platform::UserInterfaceIsJapanese()) return nullptr;
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

}  // namespace morvane
