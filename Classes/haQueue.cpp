#include "haQueue.h"

haQueue::haQueue(haGameModel* owner) : model(owner), ids{}, count(0), current(0), currentRemoved(false) {
    for (int& id : ids) id = -1;
}

haQueue::haQueue(haGameModel* owner, const haQueue& source) : haQueue(owner) {
    for (int i = 0; i < Capacity; ++i) ids[i] = source.ids[i];
    count = source.count;
    current = source.current;
}

haQueue& haQueue::operator=(const haQueue& source) {
    for (int i = 0; i < Capacity; ++i) ids[i] = source.ids[i];
    count = source.count;
    current = source.current;
    currentRemoved = source.currentRemoved;
    return *this;
}

int haQueue::GetId(int index) const { return index >= 0 && index < count ? ids[index] : -1; }

void haQueue::InitQueue() {}
void haQueue::AddToQueue(haBeing*) {}
void haQueue::RemoveFromQueue(haBeing*) {}
haBeing* haQueue::GetBeingFromQueue() const { return nullptr; }
void haQueue::MoveQueue() {}
void haQueue::PutCurrentToPos(int) {}
void haQueue::PutBeingToPos(int, int) {}
float haQueue::GetTimer(int) const { return 100.0f; }
void haQueue::BeginTurnOf(haBeing*) {}
bool haQueue::CannotAct(const haBeing*) { return true; }
