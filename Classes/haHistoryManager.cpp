#include "haHistoryManager.h"

haHistoryManager::haHistoryManager()
    : newerSnapshot(*haGameModel::Instance()), olderSnapshot(*haGameModel::Instance()), replaying(false),
      layerCount(0), listener(nullptr) {}

haHistoryManager::~haHistoryManager() {}

void haHistoryManager::NewLayer() {}
void haHistoryManager::RollBack() {}
void haHistoryManager::OnDead(int, bool) {}
void haHistoryManager::OnValid(int, bool) {}
void haHistoryManager::OnPush(int) {}
void haHistoryManager::OnTrap(int, int, int, bool) {}
void haHistoryManager::OnTransform(int) {}
void haHistoryManager::Record(int, int, int, int, bool) {}
void haHistoryManager::Replay(const Event&, haGameModel&) {}
void haHistoryManager::RestartTurn(haGameModel&) {}
