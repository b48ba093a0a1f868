#pragma once
// The single-instance rule: an exclusive flock on "__CPL_VKP417_LIFT_INITIAL_OWNER__" in the user's
// runtime folder, held from start-up until the object goes (the end of the program).

#include <QString>

class SingleInstanceLock {
public:
    static QString defaultPath();

    explicit SingleInstanceLock(QString path);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this process now holds the lock; false when another holder has it (or it cannot be made).
    bool acquire();
    bool held() const { return fd_ >= 0; }
    void release();

private:
    QString path_;
    int fd_ = -1;
};
