// Linked into the test programs of a ThreadSanitizer build only.
//
// Qt's raster paint engine and its image scaling split a large fill into parts for Qt's global thread pool
// and wait for them on a futex-based QSemaphore, which ThreadSanitizer cannot see: every part's hand-over
// (made on the painting thread, deleted on a pooled one) is then reported as a race inside Qt. Our code never
// uses that pool. Here each part runs at once on the thread that paints: the same pixels, no pooled threads.

#include <QThreadPool>

// The program's definition comes before Qt Core's when Qt Gui looks the function up.
void QThreadPool::start(std::function<void()> functionToRun, int /*priority*/) {
    functionToRun();
}
