#pragma once

#include <QString>

// The whole test run lives in one temporary home: XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR
// point below it, so no test touches the real user's settings, archives or simulator links.
namespace testenv {

void setUp();
QString home();
QString configHome();
QString dataHome();
QString runtimeDir();

} // namespace testenv
