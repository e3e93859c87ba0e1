#pragma once

// Notes SIGINT instead of dying of it, so that a run can stop at a safe
// point. Restores the old handling when dropped.
class InterruptFlag {
public:
    InterruptFlag();
    ~InterruptFlag();
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

    bool Raised() const;

    // The exit status of a program stopped by SIGINT.
    static constexpr int kExitStatus = 130;
};
