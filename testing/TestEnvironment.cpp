#include "TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace testenv {
namespace {

std::unique_ptr<QTemporaryDir>& tempHome() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void makeAndExport(const char* variable, const QString& path, QFile::Permissions permissions) {
    QDir().mkpath(path);
    QFile::setPermissions(path, permissions);
    ::setenv(variable, QFile::encodeName(path).constData(), 1);
}

} // namespace

void setUp() {
    tempHome() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/vkp417-test-XXXXXX");
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    makeAndExport("XDG_CONFIG_HOME", configHome(), owner);
    makeAndExport("XDG_DATA_HOME", dataHome(), owner);
    makeAndExport("XDG_RUNTIME_DIR", runtimeDir(), owner);
    ::setenv("HOME", QFile::encodeName(home()).constData(), 1);
}

QString home() { return tempHome()->path(); }
QString configHome() { return home() + "/config"; }
QString dataHome() { return home() + "/data"; }
QString runtimeDir() { return home() + "/runtime"; }

} // namespace testenv
