#pragma once

#include <QString>

// The whole test run lives in one temporary home: XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR
// point below it, so no test touches the real user's settings, archives or simulator links. The run also
// takes a desktop language that writes decimal commas (ru_RU.UTF-8, built into a folder of the temporary
// directory when the system lacks it), with system messages kept in English.
namespace testenv {

inline constexpr char commaLocale[] = "ru_RU.UTF-8";

void setUp();
QString home();
QString configHome();
QString dataHome();
QString runtimeDir();

} // namespace testenv
