#pragma once
// A temporary plug-in folder: the real device libraries, the test libraries, a text file and a dot file.

#include "settings/DeviceLibraryFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class PluginFolder {
public:
    PluginFolder() {
        const QString real = deviceLibraryFolder();
        for (const char* file : {"VKP417L.so", "VKP417.so"})
            QFile::copy(real + "/" + file, path(file));
        for (const char* file : {"TwinVersions.so", "LacksNameLong.so", "LacksVersionDll.so"})
            QFile::copy(QStringLiteral(VKP_TEST_PLUGIN_DIR "/") + file, path(file));
        QFile::copy(real + "/VKP417.so", path(".hidden.so"));
        QFile notes(path("notes.txt"));
        notes.open(QIODevice::WriteOnly);
        notes.write("not a library");
    }
    std::string folder() const { return dir_.path().toStdString(); }
    QString path(const char* file) const { return dir_.path() + "/" + file; }

private:
    QTemporaryDir dir_;
};
