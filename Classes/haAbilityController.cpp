#include "haAbilityController.h"

#include "haGameModel.h"

void haAbilityController::Apply(haGameModel&, haAbility*, haPosition*, haBeing*) {}

void haAbilityController::ParsePurpose(haGameModel&, haAbility*, const haAbility::Info*, haPosition*) {}

void haAbilityController::ParseType(haGameModel&, haBeing*, haAbility::Info, haPosition*) {}

void haAbilityController::UseEffects(haGameModel&, const haAbility::Info*, haAbility*, haBeing*) {}

float haAbilityController::GetPurePower(haBeing*, const haAbility::Info& record, haBeing*) {
    return record.power;
}

float haAbilityController::GetAddinPower(const haAbility::Info& record, haBeing*, float) {
    return record.power;
}

float haAbilityController::GetPower(haBeing*, const haAbility::Info& record, haBeing*, bool) {
    return record.power;
}

bool haAbilityController::TryLuck(haBeing*, const haAbility::Info&) { return false; }

void haAbilityController::UpdateRunning(haGameModel&, haBeing*) {}

void haAbilityController::UpdatePosition(haGameModel&, haBeing*, haPosition*) {}

void haAbilityController::UpdateMadness(haGameModel&, haBeing*) {}

void haAbilityController::FinishEffects(haGameModel&, haBeing*) {}

void haAbilityController::UpdateBadCellLifetime(haGameModel&) {}
