#pragma once
// Shows the panel link's own message box ("Ошибка COM") through the panel's message boxes. The library
// calls its hook on whatever thread failed; the box is always shown on the GUI thread. On the GUI thread
// the hook returns when the user has closed the box; a worker waits for that only until the GUI thread
// itself needs the link (LinkBoxGate).

class IMessageBoxes;

class LinkMessageBridge {
public:
    // Installs the hook in the panel link; boxes must outlive the installation.
    static void install(IMessageBoxes& boxes);
    static void uninstall();

    // The hook itself (as the library calls it).
    static void deliver(const char16_t* caption, const char16_t* text);
};
