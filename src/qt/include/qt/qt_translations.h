#pragma once
// Qt's own texts (the buttons and labels of its file dialogs) in Japanese under a Japanese locale,
// from Qt's translations (Debian: qt6-translations-l10n). Elsewhere, or without them, Qt speaks
// English as before.
class QCoreApplication;
class QTranslator;

namespace morvane {

// Installs qtbase_ja from Qt's translations folder on the application when the user interface
// is Japanese (platform::UserInterfaceIsJapanese); the translator belongs to the application.
// Null when nothing was installed.
QTranslator* InstallJapaneseQtTranslations(QCoreApplication& application);

}  // namespace morvane
