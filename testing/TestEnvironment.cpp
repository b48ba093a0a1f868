#include "TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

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

// Runs `work` in a child process: whether it exited with 0.
template <typename Work> bool inChild(Work work) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(work() ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Asked in a child: the C library maps the locale archive once per process, so this process would not see a
// locale added after its first look.
bool localeAvailable() {
    return inChild([] { return ::newlocale(LC_ALL_MASK, commaLocale, locale_t{}) != locale_t{}; });
}

void runLocaledef(const QByteArray& target) {
    inChild([&target] {
        ::execlp("localedef", "localedef", "-i", "ru_RU", "-f", "UTF-8", target.constData(), nullptr);
        return false;
    });
}

// As root the locale goes into the system's archive, as scripts/setup.sh puts it. Otherwise localedef
// builds it into a folder that LOCPATH names, once per machine and user (the C library then keeps a few
// bytes of that path for good, which LeakSanitizer reports).
void buildCommaLocale() {
    if (::geteuid() == 0) {
        runLocaledef(commaLocale);
        if (localeAvailable())
            return;
    }
    const QString folder = QDir::tempPath() + QStringLiteral("/vkp417-test-locales-%1").arg(::getuid());
    ::setenv("LOCPATH", QFile::encodeName(folder).constData(), 1);
    if (localeAvailable())
        return;
    // Built beside its place and renamed into it, so test programs started together never see half a locale.
    QDir().mkpath(folder);
    const QString place = folder + u'/' + QLatin1String(commaLocale);
    const QString building = place + QStringLiteral(".%1").arg(::getpid());
    runLocaledef(QFile::encodeName(building));
    if (!QDir().rename(building, place))
        QDir(building).removeRecursively();
}

void useCommaLocale() {
    if (!localeAvailable())
        buildCommaLocale();
    for (const char* category : {"LC_ALL", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MONETARY", "LC_COLLATE"})
        ::unsetenv(category);
    ::setenv("LANG", commaLocale, 1);
    ::setenv("LC_MESSAGES", "C.UTF-8", 1);
    std::setlocale(LC_ALL, ""); // QApplication does the same when it starts
}

} // namespace

void setUp() {
    useCommaLocale();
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
