#pragma once

#include "StatusSnapshot.h"

#include <atomic>
#include <memory>
#include <mutex>

// The latest StatusSnapshot, handed from the engine's thread to the status server's:
// the engine publishes a new value, readers take a shared pointer to the one that is
// current. The lock is held only while the pointer is swapped or copied, so no
// reader can hold the dispatch back.
class SnapshotHolder {
public:
    SnapshotHolder();

    void publish(StatusSnapshot snapshot);
    std::shared_ptr<const StatusSnapshot> latest() const;

    // Whether anyone reads the snapshots (the status server runs): without a reader
    // the engine spends nothing on them.
    void setWanted(bool on) { wantedFlag = on; }
    bool wanted() const { return wantedFlag; }

private:
    std::atomic<bool> wantedFlag{false};
    mutable std::mutex mutex;
    std::shared_ptr<const StatusSnapshot> current;
};
