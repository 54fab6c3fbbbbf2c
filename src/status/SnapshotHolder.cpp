#include "SnapshotHolder.h"

SnapshotHolder::SnapshotHolder() : current(std::make_shared<const StatusSnapshot>()) {}

void SnapshotHolder::publish(StatusSnapshot snapshot) {
    auto next = std::make_shared<const StatusSnapshot>(std::move(snapshot));
    const std::lock_guard lock(mutex);
    current.swap(next);
    // the previous value is released outside the lock, when `next` goes
}

std::shared_ptr<const StatusSnapshot> SnapshotHolder::latest() const {
    const std::lock_guard lock(mutex);
    return current;
}
