#include "haGameController.h"

haGameController::haGameController()
    : state(NoSelection), touchBegin(nullptr), touchEnd(nullptr), selectedBeing(nullptr),
      touchedAbility(nullptr), selectedAbility(nullptr), side(0), turnTime(0.0f), aiTime(0.0f),
      inputBlocked(true), infoShown(false), listener(nullptr), searchQueue{}, searchCount(0),
      sideAttack(false), effectsDone(true), aiMoveFound(false) {}

void haGameController::update(float) {}
void haGameController::PositionTouchBegin(int, int) {}
void haGameController::PositionTouchEnd(int, int) {}
void haGameController::AbilityTouch(int) {}
void haGameController::SwitchMove() {}
void haGameController::SetSelectedBeing(haBeing*) {}
void haGameController::ResetState() {}
void haGameController::ShowMoveable(bool) {}
void haGameController::ShowTarget(bool) {}
void haGameController::ShowReady(bool) {}
void haGameController::UpdateSide() {}
void haGameController::UpdateMovePositions(haGameModel*, haBeing*) {}
void haGameController::BuildMoves(haGameModel*, haBeing*, int, int) {}
void haGameController::UpdateBeingTargets(haGameModel*, haBeing*) {}
bool haGameController::ParseTactic(haGameModel*, haBeing*, haAbility*, haBeing*) { return true; }
haPosition* haGameController::GetNearestFreePosition(haGameModel*, haPosition*) { return nullptr; }
void haGameController::SetEffectsDone() {
    effectsDone = true;
    turnTime = 0.0f;
}
bool haGameController::FindWinner(haGameModel&, int&) { return false; }
bool haGameController::IsPersonSide(int) const { return false; }
int haGameController::ControllerOf(int) const { return 0; }
void haGameController::ClearMoveable(haGameModel&) {}
void haGameController::Enqueue(haPosition*) {}
void haGameController::BeingToAbility() {}
void haGameController::AbilityToBeing() {}
void haGameController::AbilityToAbility() {}
void haGameController::AbilityToNext() {}
void haGameController::BeingToNext() {}
void haGameController::BeingToMove() {}
void haGameController::AbilityToMove() {}
void haGameController::AbilityToAction() {}
void haGameController::AbilityToMoveAction() {}
void haGameController::DisarmAbility() {}
