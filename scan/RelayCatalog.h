#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// What the device libraries say about relays: each model's name, its version register and the firmware
// versions our programs support with each version's registers. Read once from the plug-in folder. Models
// may share firmware numbers; a register that only one of them has at that firmware tells them apart.
class RelayCatalog {
public:
    struct Identity {
        QStringList models; // every model whose library knows that firmware; empty: none does
        bool supported() const { return !models.isEmpty(); }
    };

    // Reads every device library in `pluginDir`; an empty or missing folder gives an empty catalog.
    static RelayCatalog load(const QString& pluginDir);

    // The register that holds the firmware version (the first library's; 203 without libraries).
    int versionRegister() const { return versionRegister_; }
    // The models that know `firmware`, narrowed by asking the relay (`answers(register)`: true when it
    // reads) for a register only one of them has.
    Identity identify(int firmware, const std::function<bool(int)>& answers) const;
    bool empty() const { return models_.empty(); }

private:
    struct Firmware {
        int number = 0;
        std::vector<int> registers; // sorted
    };
    struct Model {
        QString name;
        std::vector<Firmware> firmwares;
        const Firmware* find(int number) const;
    };
    std::vector<Model> models_;
    int versionRegister_ = 203;

    static std::optional<int> onlyIn(const Firmware& own, const std::vector<const Firmware*>& others);
};
