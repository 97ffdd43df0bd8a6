#pragma once
// The message catalogue (common/messages.h) and the language its texts are said in for the user.
#include "common/messages.h"

namespace morvane {

// The language of the user (a Japanese locale or Windows user interface gives Japanese, any other
// English): the language of morvane-cli. The windows speak Japanese whatever the system says.
Language UserLanguage();

}  // namespace morvane
