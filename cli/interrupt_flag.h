#pragma once

// Notes SIGINT, SIGTERM and SIGHUP instead of dying of them, so that a run
// can stop at a safe point. Restores the old handling when dropped.
class InterruptFlag {
public:
    InterruptFlag();
    ~InterruptFlag();
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    bool Raised() const;
    // The exit status of a program stopped by the first of those signals:
    // 128 and its number, as a shell reports a program the signal ended.
    int ExitStatus() const;
};
