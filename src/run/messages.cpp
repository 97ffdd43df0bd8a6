/*
 * Chooses the message language from the platform's interface language.
 */
#include "run/messages.h"

#include "platform/platform.h"

namespace morvane {

// Any interface language but Japanese gets English.
Language UserLanguage() { return platform::UserInterfaceIsJapanese() ? Language::Japanese : Language::English; }

}  // namespace morvane
