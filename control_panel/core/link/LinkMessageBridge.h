#pragma once
// Shows the panel link's own message box ("Ошибка COM") through the panel's message boxes. The library
// calls its hook on whatever thread failed; the box is always shown on the GUI thread. On the GUI thread
// the hook returns when the user has closed the box; a worker waits for that only until the GUI thread
// itself needs the link (the worker holds linkLock meanwhile), so the two never wait on each other.

class IMessageBoxes;

class LinkMessageBridge {
public:
    // Installs the hook in the panel link; boxes must outlive the installation.
    static void install(IMessageBoxes& boxes);
    static void uninstall();

    // The hook itself (as the library calls it).
    static void deliver(const char16_t* caption, const char16_t* text);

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
};
