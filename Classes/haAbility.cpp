/*
 * Keeps an ability's slot and selection flag, and reports selection with id -1 when no record is
 * set.
 */
#include "haAbility.h"

#include "haAbilityListener.h"

haAbility::haAbility(int slot) : slot(slot) {}

void haAbility::SetSelected(bool isSelected) {
    selected = isSelected;
    if (listener) listener->OnAbilitySelected(info ? info->id : -1, isSelected);
}
