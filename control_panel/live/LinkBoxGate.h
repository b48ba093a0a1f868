#pragma once
// Where the link's "Ошибка COM" boxes meet the link lock. The link raises its box inside a call, under
// linkLock; a worker's box is shown on the GUI thread while the worker waits for it, but only until the GUI
// thread itself needs the link, so the two never wait on each other. While a QuietBoxes lives, boxes are
// dropped.

#include <memory>

class LinkBoxGate {
public:
    // While one lives, the link's boxes are dropped (a re-open the panel repeats by itself tells of a lost
    // port once, not at every try). Only around a call made under linkLock, so no other call meets it.
    class QuietBoxes {
    public:
        QuietBoxes();
        ~QuietBoxes();
        QuietBoxes(const QuietBoxes&) = delete;
        QuietBoxes& operator=(const QuietBoxes&) = delete;
    };

    // While one lives on the GUI thread, workers stop waiting for their boxes (the boxes still show).
    class GuiLinkUse {
    public:
        GuiLinkUse();
        ~GuiLinkUse();
        GuiLinkUse(const GuiLinkUse&) = delete;
        GuiLinkUse& operator=(const GuiLinkUse&) = delete;

    private:
        bool onGuiThread_;
    };

    static bool quiet();
    static bool onGuiThread();
    // A worker: waits until boxClosed(closed) or the GUI thread needs the link.
    static void waitForBox(const std::shared_ptr<bool>& closed);
    static void boxClosed(const std::shared_ptr<bool>& closed);
};
