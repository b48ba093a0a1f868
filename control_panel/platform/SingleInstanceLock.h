#pragma once
// The single-instance rule on "__CPL_VKP417_LIFT_INITIAL_OWNER__" in the user's runtime folder: every copy
// of the panel holds a shared flock on it from start-up until the object goes (the end of the program). A
// plain start is admitted only when its exclusive test finds no holder; a "-copy" start just joins.

#include <QString>

class SingleInstanceLock {
public:
    static QString defaultPath();

    explicit SingleInstanceLock(QString path);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when no other copy holds the lock and this process now holds it; false when another copy holds
    // it (or it cannot be made).
    bool acquire();
    // Holds the lock beside other copies; false only when it cannot be made or a plain start is testing it
    // at this very moment.
    bool share();
    bool held() const { return fd_ >= 0; }
    void release();

private:
    QString path_;
    bool lockFile(int operation);
    int fd_ = -1;
};
