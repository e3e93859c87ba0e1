#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Lets go of things on a thread of its own. What the window drops at a
// keystroke (the changed lines of a scan of a hundred thousand files, a scan
// whose workers are done) was mostly allocated by other threads; freeing it
// takes long enough to be felt while typing, so the window hands it here.
class BackgroundRelease {
public:
    BackgroundRelease();
    // Lets go of what is left, and waits for that.
    ~BackgroundRelease();
    BackgroundRelease(const BackgroundRelease&) = delete;
    BackgroundRelease& operator=(const BackgroundRelease&) = delete;

    template <typename Thing>
    void Release(std::unique_ptr<Thing> thing)
    {
        if (thing)
            Hand(std::make_unique<Held<Thing>>(std::move(thing)));
    }

private:
    struct Item {
        virtual ~Item() = default;
    };
    template <typename Thing>
    struct Held : Item {
        explicit Held(std::unique_ptr<Thing> thing) : thing(std::move(thing)) {}
        std::unique_ptr<Thing> thing;
    };

    void Hand(std::unique_ptr<Item> item);
    void Work();

    std::mutex mutex;
    std::condition_variable handed;
    std::vector<std::unique_ptr<Item>> waiting;
    bool ending = false;
    std::thread worker;  // not joinable where the system refused a thread
};
