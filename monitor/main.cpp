// vkp-monitor: polls the relays of its lines and publishes them to an MQTT broker until SIGTERM.

#include "LogCategories.h"
#include "MonitorConfigReader.h"
#include "MonitorService.h"
#include "MonitorStrings.h"
#include "ShutdownSignals.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
void print(FILE* stream, const QString& text) { std::fputs(text.toLocal8Bit().constData(), stream); }

// The configuration file's path, or an empty string when the arguments are not `--config FILE`.
QString configPath(const QStringList& arguments) {
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--config"))
        return arguments[2];
    return {};
}
} // namespace

int main(int argc, char* argv[]) {
    // Each request's statistics take the local time: with TZ unset the C library looks at /etc/localtime
    // again every time, named here it reads the zone once.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    // Before any thread exists, so that every thread leaves the shutdown signals to it.
    ShutdownSignals stopSignals;
    const QStringList arguments = QCoreApplication::arguments();
    const QString path = configPath(arguments);
    if (path.isEmpty()) {
        const bool help = arguments.contains(QStringLiteral("--help"));
        print(help ? stdout : stderr, MonitorText::usage);
        return help ? 0 : 2;
    }
    MonitorConfigReader::Result read = MonitorConfigReader::read(path);
    if (!read.config) {
        print(stderr, read.error);
        return 2;
    }
    MonitorService service(std::move(*read.config));
    if (const QString error = service.start(); !error.isEmpty()) {
        print(stderr, MonitorText::mqttSetupFailed.arg(error));
        return 1;
    }
    QObject::connect(&stopSignals, &ShutdownSignals::arrived, &app, [](int signal) {
        qCInfo(lcMonitor).noquote() << MonitorText::logSignal.arg(signal);
        QCoreApplication::quit();
    });
    app.exec();
    service.stop();
    return 0;
}
